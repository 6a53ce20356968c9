// The figures a setter reads to judge a test's strength, from what the strict pass gathered.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/validator/instance.h"
#include "tools/validator/strict_form.h"
#include "tools/validator/tree_facts.h"

// A bound the setter gave, and whether the instance meets it exactly.
struct BoundReach {
  std::string option;  // "--max-n", "--vmin", ...
  std::int64_t limit;
  std::optional<std::int64_t> seen;  // the instance's own extreme; none in an empty list
  bool reached() const { return seen && *seen == limit; }
};

struct Summary {
  std::int64_t n, m, t;
  EdgePairs pairs;
  TreeFacts tree;                                // filled in by the caller, from PathClimber
  std::optional<Span> values, weights, amounts;  // none for an empty list
  std::vector<BoundReach> bounds;                // in option order
};

// Everything but the tree facts.
Summary summarize(const Instance &instance, const SetterBounds &bounds);
