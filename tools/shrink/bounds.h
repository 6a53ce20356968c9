// Where shrink may take each kind of number: values and amounts within the setter's bounds,
// weights also within the input's own range. Constant time but for one pass over the weights.
#pragma once

#include <cstdint>

#include "io/options.h"
#include "tools/common/ranges.h"
#include "tools/shrink/case.h"

struct CaseBounds {
  Span values, amounts, weights;
};

// The bounds `line` gives (the 64-bit limits where it gives none), weights narrowed to those of
// `original` (valid within those bounds).
CaseBounds case_bounds(const CommandLine &line, const Case &original);

// The number in `span` nearest to 0: what a number is brought toward.
std::int64_t nearest_zero(const Span &span);
