// Whether the minimum spanning tree is unique as a set of vertex pairs, decided exactly: Kruskal
// by groups of equal weight, where a group can be taken in more than one way exactly when its
// edges that join different earlier components, one per vertex pair, hold a cycle among those
// components. O(m log m) for the sort, near-linear for the rest.
// Checked against every spanning tree of small graphs with many ties
// (tests/test_validate_uniqueness.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "tools/validator/instance.h"

// Two edges of equal weight, on different vertex pairs, either of which a minimum spanning tree
// can take in place of the other (0-based indices into the edge list).
struct Exchange {
  std::int64_t taken, other;
};

// nullopt when every order among equal weights gives the same set of tree vertex pairs.
// Equal parallel edges give the same pair; a self-loop is never taken.
std::optional<Exchange> exchangeable_edges(std::int64_t n, const std::vector<Edge> &edges);
