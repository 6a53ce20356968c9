// Sorting the edge list by weight: a radix sort when the weights are all distinct, whose order
// is then the only ascending one, and std::sort otherwise, whose placing of equal weights is
// part of the answer. O(m) for the radix sort and its check, O(m log m) after a tie.
#pragma once

#include <cstdint>

#include "graph/least_tree.h"

// Sorts edges[1..count] by comp, on up to `threads` threads. Returns the sorted list: `edges`
// itself after a tie, left in place by std::sort, or one of the two spare lists, with `edges`
// unchanged.
side *sort_edges(side *edges, side *spare, side *other_spare, std::int64_t count, int threads);
