// Facts about the tree the solver builds, taken from the solver's own phases so that they are
// those of its tree: its reading, Kruskal and heavy-path decomposition, then the chain climb of
// every operation. O(m log m + t log n).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/instance.h"

struct TreeFacts {
  std::int64_t height = 0;  // the largest depth below vertex 1
  std::int64_t heavy_chains = 0;
  std::int64_t segments = 0;  // chain segments, summed over the operations
  std::int64_t most_segments = 0;
  std::int64_t path_vertices = 0;  // summed over the operations
  std::int64_t longest_path = 0;
};

// `text` must have passed the strict pass, as `instance`; `name` names it in any refusal.
TreeFacts tree_facts(const std::string &text, const char *name, const Instance &instance);
