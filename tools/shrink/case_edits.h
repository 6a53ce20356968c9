// Edits that take vertices out of a case while keeping the rest of its tree: removing some
// (their edges go, an operation's end moves elsewhere), folding tree edges into the parent, and
// the vertices no operation can reach. Linear in the case, but for a map of the edges' pairs.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "tools/shrink/case.h"

// The case without the vertices marked `gone` (from index 1): their edges go, an operation's end
// at one of them moves to `moved_to` of it, and the others are numbered 1, 2, ... in order.
// Nothing when no vertex would be left or an end would move to a vertex that goes.
std::optional<Case> without_vertices(const Case &instance, const std::vector<char> &gone,
                                     const std::vector<std::int64_t> &moved_to);

// The case with every vertex marked `merged` (never the root) folded into its nearest unmerged
// ancestor in the tree `parents`: its edges and operation ends go there and its value goes. An
// edge whose ends come together goes, and of edges that come to join the same two vertices
// only the first of least weight stays, so the tree left is the old one with those edges
// contracted.
Case contracted(const Case &instance, const std::vector<std::int64_t> &parents,
                const std::vector<char> &merged);

// Marks (from index 1) of the vertices on no operation's path and above none of its ends: with
// every operation's ends kept with their ancestors, the tree left holds every path whole.
std::vector<char> off_every_path(const Case &instance, const std::vector<std::int64_t> &parents);
