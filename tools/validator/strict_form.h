// The strict pass: reads an instance in the canonical layout as it arrives, within the solver's
// limits and the tighter bounds a setter gives, and refuses the first rule broken. Linear in the
// input, plus near-linear union-find for connectivity; keeps the edges and nothing per value or
// operation, which go to the caller as they pass.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "tools/common/input_bytes.h"
#include "tools/common/ranges.h"
#include "tools/validator/instance.h"

struct SetterBounds {
  std::optional<std::int64_t> max_n, max_m, max_t;
  ValueRange values, weights, amounts;
  bool self_loops = true, parallel_edges = true;  // allowed
};

// What the caller does with the parts the strict pass does not keep; each may be left empty.
struct Sections {
  std::function<void(std::int64_t vertex, std::int64_t value)> value;
  // The edge list has been read and judged as a whole; the operations come next.
  std::function<void(const Instance &)> edges_judged;
  std::function<void(std::int64_t index, const Operation &)> operation;  // index from 1
};

// Reads `bytes` in file order and refuses, with its line and column, the first number or
// separator that breaks the form, and the first number outside its range, at the number even
// when a bad character follows it. The rules about the edge list as a whole (parallel edges
// when forbidden, a connected graph) are checked once the edge list has been read, before the
// operations.
Instance read_strict(InputBytes &bytes, const SetterBounds &bounds, const Sections &sections = {});
// The same over bytes in memory.
Instance read_strict(const std::string &text, const SetterBounds &bounds);
