// The validator's picture of its input: a validation that also gathers, from the strict pass
// and the solver's tree, what write_dot() draws. Costs what the validation does, and the picture
// only for an instance small enough to draw.
#pragma once

#include <cstdint>

#include "tools/validator/picture.h"
#include "tools/validator/validation.h"

// Validates as validate_input() does and returns the picture, with operation
// `operation_number` marked (0 for none). Refused as bad input above most_pictured_vertices
// vertices, and as a usage error when the instance has no such operation.
Picture validate_and_draw(int descriptor, const char *name, const SetterBounds &bounds,
                          std::int64_t operation_number, Validation &validation);
