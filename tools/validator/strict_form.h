// The strict pass: reads an instance in the canonical layout, within the solver's limits and the
// tighter bounds a setter gives, and refuses the first rule broken. Linear in the input, plus
// near-linear union-find for connectivity.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/common/ranges.h"
#include "tools/validator/instance.h"

struct SetterBounds {
  std::optional<std::int64_t> max_n, max_m, max_t;
  ValueRange values, weights, amounts;
  bool self_loops = true, parallel_edges = true;  // allowed
};

// Reads `text` in file order and refuses, with its line and column, the first number or
// separator that breaks the form, and the first number outside its range. The rules about the
// edge list as a whole (parallel edges when forbidden, a connected graph) are checked once the
// edge list has been read, before the operations.
Instance read_strict(const std::string &text, const SetterBounds &bounds);
