// Self-loops and parallel edges of an edge list: a counting sort by the smaller endpoint and a
// stamp per larger endpoint, O(n + m) time and memory.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/validator/instance.h"

struct EdgePairs {
  std::int64_t self_loops = 0;
  std::int64_t parallel = 0;  // edges, self-loops aside, that join a pair an earlier edge joins
  std::int64_t first_parallel = -1;  // the first of them in input order (0-based), -1 if none
  std::int64_t twin = -1;            // the earliest edge that joins the same pair
};

EdgePairs count_edge_pairs(std::int64_t n, const std::vector<Edge> &edges);
