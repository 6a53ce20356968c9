// The validator's uniqueness check against a brute force that lists every spanning tree, over
// random small graphs with many equal weights, self-loops and parallel edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "tools/validator/uniqueness.h"

namespace {

using Pairs = std::vector<std::pair<std::int32_t, std::int32_t>>;  // a tree as its vertex pairs

// Checks `exchangeable_edges` against exhaustive search. `minimum_trees` tries each edge subset of
// the right size and keeps the lightest spanning trees as sorted vertex pairs, and `expect_agrees`
// requires an exchange to be reported exactly when more than one such tree exists, then has
// `exchangeable` confirm the reported swap within that set. Ordering each pair's ends makes an
// edge and its reverse equal, so parallel edges count as one.
std::pair<std::int32_t, std::int32_t> pair_of(const Edge &e) {
  return {std::min(e.u, e.v), std::max(e.u, e.v)};
}

// Every minimum spanning tree of a connected graph, each as its sorted vertex pairs.
std::set<Pairs> minimum_trees(std::int32_t n, const std::vector<Edge> &edges) {
  std::set<Pairs> trees;
  std::int64_t lightest = INT64_MAX;
  // One bit per edge, so the edge count must stay below 32; the work doubles with each edge, and 9
  // edges give 512 subsets.
  const std::uint32_t subsets = 1u << edges.size();
  for (std::uint32_t subset = 0; subset < subsets; ++subset) {
    // With n - 1 edges, having no cycle is enough to span all n vertices. For n = 1 only the empty
    // subset passes, giving one tree with no pairs.
    if (__builtin_popcount(subset) != n - 1) continue;
    std::vector<std::int32_t> part(n + 1);
    for (std::int32_t x = 1; x <= n; ++x) part[x] = x;
    bool spanning = true;
    std::int64_t weight = 0;
    Pairs pairs;
    for (std::size_t i = 0; i < edges.size() && spanning; ++i) {
      if (!(subset >> i & 1)) continue;
      const std::int32_t a = part[edges[i].u], b = part[edges[i].v];
      // Ends already in one part would close a cycle; a self-loop fails here too.
      spanning = a != b;
      for (std::int32_t x = 1; x <= n; ++x)
        if (part[x] == b) part[x] = a;
      weight += edges[i].w;
      pairs.push_back(pair_of(edges[i]));
    }
    if (!spanning || weight > lightest) continue;
    // A strictly lighter tree makes those gathered so far obsolete, while an equal one joins them.
    if (weight < lightest) trees.clear();
    lightest = weight;
    // Sorted order lets the set merge trees that differ only in which parallel edge they use, and
    // `exchangeable` needs it for its binary searches.
    std::sort(pairs.begin(), pairs.end());
    trees.insert(pairs);
  }
  return trees;
}

// Whether some minimum tree holds `taken` and not `other`, and stays minimum when `other`
// replaces `taken`.
bool exchangeable(const std::set<Pairs> &trees, const Edge &taken, const Edge &other) {
  for (const Pairs &tree : trees) {
    if (!std::binary_search(tree.begin(), tree.end(), pair_of(taken)) ||
        std::binary_search(tree.begin(), tree.end(), pair_of(other)))
      continue;
    Pairs swapped = tree;
    *std::find(swapped.begin(), swapped.end(), pair_of(taken)) = pair_of(other);
    std::sort(swapped.begin(), swapped.end());
    // A swap that breaks the tree or makes it heavier is not in the set, so membership settles
    // both.
    if (trees.count(swapped) != 0) return true;
  }
  return false;
}

void expect_agrees(std::int32_t n, const std::vector<Edge> &edges, const std::string &name) {
  const std::set<Pairs> trees = minimum_trees(n, edges);
  const std::optional<Exchange> found = exchangeable_edges(n, edges);
  // A mismatch leaves this function at once, so below here a missing exchange means the tree is
  // unique.
  ASSERT_EQ(found.has_value(), trees.size() > 1) << name;
  if (!found) return;
  const Edge &taken = edges[found->taken], &other = edges[found->other];
  // The stored trees carry no weights, so equality is checked on the edges themselves.
  EXPECT_EQ(taken.w, other.w) << name;
  EXPECT_NE(pair_of(taken), pair_of(other)) << name;
  EXPECT_TRUE(exchangeable(trees, taken, other)) << name;
}

TEST(Uniqueness, NamedCases) {
  const struct {
    const char *name;
    std::int32_t n;
    std::vector<Edge> edges;
  } cases[] = {
      {"one vertex, self-loops only", 1, {{1, 1, 3}, {1, 1, 3}}},
      {"a triangle of equal weights", 3, {{1, 2, 1}, {2, 3, 1}, {1, 3, 1}}},
      {"a triangle whose heaviest edges tie: either completes the tree",
       3,
       {{1, 2, 1}, {2, 3, 2}, {1, 3, 2}}},
      {"ties among edges no tree takes", 3, {{1, 2, 1}, {2, 3, 1}, {1, 3, 5}, {2, 1, 5}}},
      {"a triangle whose lightest edges tie: both are taken", 3, {{1, 2, 1}, {2, 3, 1}, {1, 3, 2}}},
      {"equal parallel edges are one tree pair", 2, {{1, 2, 5}, {2, 1, 5}, {1, 2, 5}}},
      {"equal parallel edges beside an equal rival",
       3,
       {{1, 2, 5}, {2, 1, 5}, {2, 3, 5}, {1, 3, 5}}},
      {"a self-loop ties with the tree edge", 2, {{1, 1, 4}, {1, 2, 4}}},
      {"equal weights in separate components", 4, {{1, 2, 1}, {3, 4, 1}, {2, 3, 2}}},
      {"a cycle closed only through earlier components",
       4,
       {{1, 2, 1}, {3, 4, 1}, {1, 3, 2}, {2, 4, 2}}},
  };
  for (const auto &c : cases) expect_agrees(c.n, c.edges, c.name);
}

// Seeded, so a failure replays: graphs of up to 6 vertices and 9 edges, weights 1 to 3.
TEST(Uniqueness, AgreesWithEveryTreeOnRandomGraphs) {
  std::mt19937_64 random(20261220);
  int checked = 0, fragile = 0;
  while (checked < 4000) {
    const std::int32_t n = 1 + static_cast<std::int32_t>(random() % 6);
    // From n - 1 edges, the fewest that can connect the graph, up to 9: n = 6 gives 5 to 9.
    const std::size_t m = n - 1 + random() % (10 - n + 1);
    const std::int64_t weights = 1 + static_cast<std::int64_t>(random() % 3);
    std::vector<Edge> edges(m);
    for (Edge &e : edges) {
      e.u = 1 + static_cast<std::int32_t>(random() % n);
      e.v = 1 + static_cast<std::int32_t>(random() % n);
      e.w = 1 + static_cast<std::int64_t>(random() % weights);
    }
    // Skipped graphs do not count, so the loop runs until 4000 connected ones are compared.
    if (minimum_trees(n, edges).empty()) continue;  // not connected
    expect_agrees(n, edges, "random graph " + std::to_string(checked));
    fragile += exchangeable_edges(n, edges).has_value();
    ++checked;
  }
  // Both answers must be common, or the sample says little.
  EXPECT_GT(fragile, checked / 5);
  EXPECT_LT(fragile, checked * 4 / 5);
}

}  // namespace
