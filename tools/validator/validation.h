// One validation from the first byte to the summary: the strict pass as the bytes arrive, the
// solver's tree built from them meanwhile, the warnings and the facts. Memory: the edges, the
// solver's tables and a 64 KiB buffer; no text, value or operation is held.
#pragma once

#include "tools/validator/fragility.h"
#include "tools/validator/strict_form.h"
#include "tools/validator/summary.h"

struct Validation {
  Instance instance;
  Fragility fragility;
  Summary summary;
};

// Reads `descriptor` to its end and judges it; a broken rule is refused as soon as the bytes
// show it. `also` sees the values and operations as they pass, and the judged edge list once
// the solver's tree is built. `name` must outlive the call and the solver's tables.
Validation validate_input(int descriptor, const char *name, const SetterBounds &bounds,
                          const Sections &also = {});
