// A forbidden draw falls through to a plainer kind rather than being drawn again, so that with
// every kind allowed the draws are those the generator has always made for a seed.
#include "tools/gen/extra_edges.h"

#include <algorithm>
#include <cassert>

ExtraEdges::ExtraEdges(const Options &options, const std::vector<Edge> &tree_edges)
    : tree(tree_edges),
      vertices(static_cast<std::uint32_t>(options.n)),
      self_loops(options.self_loops),
      parallel_edges(options.parallel_edges) {
  if (parallel_edges || vertices < 2) return;
  const std::uint64_t extra = static_cast<std::uint64_t>(options.m) - tree.size();
  const std::uint64_t pairs = std::uint64_t{vertices} * (vertices - 1) / 2;
  std::vector<std::uint64_t> tree_keys;
  tree_keys.reserve(tree.size());
  for (const Edge &e : tree) tree_keys.push_back(key(e.a, e.b));
  // Drawing pairs until one is free stays cheap while over half the free pairs remain; when the
  // extra edges would take more, the free pairs are listed and drawn without replacement.
  listed = pairs - tree.size() <= 2 * extra;
  if (!listed) {
    used.reserve(tree.size() + extra);
    used.insert(tree_keys.begin(), tree_keys.end());
    return;
  }
  std::sort(tree_keys.begin(), tree_keys.end());
  auto tree_key = tree_keys.begin();
  free_pairs.reserve(pairs - tree.size());
  for (std::uint32_t a = 0; a < vertices; ++a)
    for (std::uint32_t b = a + 1; b < vertices; ++b) {
      const std::uint64_t pair = key(a, b);
      if (tree_key != tree_keys.end() && *tree_key == pair)
        ++tree_key;
      else
        free_pairs.push_back(pair);
    }
}

Edge ExtraEdges::next(Rng &rng) {
  const std::uint64_t kind = rng.below(32);
  if ((kind == 0 && self_loops) || vertices == 1) return self_loop(rng);
  if (kind == 1 && parallel_edges) return tree[rng.below(tree.size())];
  if (!parallel_edges) return fresh_pair(rng);
  if (!self_loops) return distinct_pair(rng);
  return {static_cast<std::uint32_t>(rng.below(vertices)),
          static_cast<std::uint32_t>(rng.below(vertices)), 0};
}

Edge ExtraEdges::self_loop(Rng &rng) {
  const std::uint32_t a = static_cast<std::uint32_t>(rng.below(vertices));
  return {a, a, 0};
}

Edge ExtraEdges::distinct_pair(Rng &rng) {
  const std::uint32_t a = static_cast<std::uint32_t>(rng.below(vertices));
  std::uint32_t b = static_cast<std::uint32_t>(rng.below(vertices - 1));
  b += b >= a;
  return {a, b, 0};
}

Edge ExtraEdges::fresh_pair(Rng &rng) {
  if (!listed)
    for (;;) {
      const Edge e = distinct_pair(rng);
      if (used.insert(key(e.a, e.b)).second) return e;
    }
  if (taken == free_pairs.size()) {
    // Only self-loops can be added now; the options refuse an m that would need one when they
    // are forbidden.
    assert(self_loops);
    return self_loop(rng);
  }
  std::swap(free_pairs[taken], free_pairs[taken + rng.below(free_pairs.size() - taken)]);
  const std::uint64_t pair = free_pairs[taken++];
  return {static_cast<std::uint32_t>(pair / vertices), static_cast<std::uint32_t>(pair % vertices),
          0};
}

std::uint64_t ExtraEdges::key(std::uint32_t a, std::uint32_t b) const {
  return std::uint64_t{std::min(a, b)} * vertices + std::max(a, b);
}
