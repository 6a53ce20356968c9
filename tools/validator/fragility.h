// The two ways a valid instance can be fragile, as warnings a setter reads: a spanning tree that
// equal weights leave open, and values that may pass the 64-bit limit. O(m log m + n + t).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/validator/instance.h"
#include "tools/validator/uniqueness.h"
#include "tools/validator/wrap_bound.h"

struct Warning {
  const char *kind;  // tree_not_unique_kind or may_wrap_kind
  std::string message;
};

struct Fragility {
  std::optional<Exchange> exchange;
  WrapBound bound;
  std::vector<Warning> warnings;  // in the order above
  std::string bound_note;         // what the bound means, said whether or not it warns
};

// `exchange` is what exchangeable_edges() found on the instance's edges.
Fragility assess_fragility(const Instance &instance, const std::optional<Exchange> &exchange);
