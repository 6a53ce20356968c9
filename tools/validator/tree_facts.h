// Facts about the tree the solver builds, taken from the solver's own phases so that they are
// those of its tree: its reading, Kruskal and heavy-path decomposition, then the chain climb of
// every operation. O(m log m + t log n), the climbs shared among threads.
#pragma once

#include <cstdint>

#include "tools/validator/instance.h"

struct TreeFacts {
  std::int64_t height = 0;  // the largest depth below vertex 1
  std::int64_t heavy_chains = 0;
  std::int64_t segments = 0;  // chain segments, summed over the operations
  std::int64_t most_segments = 0;
  std::int64_t path_vertices = 0;  // summed over the operations
  std::int64_t longest_path = 0;
};

// Runs the solver's reading and tree phases on the input its reader is bound to. It writes only
// the solver's own tables, so the strict pass may read the same bytes meanwhile.
void build_solver_tree();

// The facts of the tree build_solver_tree() left, for `instance`, the strict pass's reading of
// the same input; the operations are climbed on `threads` threads.
TreeFacts tree_facts(const Instance &instance, int threads);
