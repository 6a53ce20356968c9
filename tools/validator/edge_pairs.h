// Self-loops and parallel edges of an edge list: a counting sort by the smaller endpoint and a
// stamp per larger endpoint, O(n + m) time and memory.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/validator/instance.h"

EdgePairs count_edge_pairs(std::int64_t n, const std::vector<Edge> &edges);
