// The heavy child is the largest, as in the solver's decomposition; where sizes tie the solver
// may choose another, which only moves a path's count of chains by a few.
#include "tools/gen/long_paths.h"

#include <algorithm>

LongPaths::LongPaths(const std::vector<std::int32_t> &parent,
                     const std::vector<std::uint32_t> &label)
    : up(parent.size(), -1), head(parent.size()), depth(parent.size(), 0) {
  const std::int32_t vertices = static_cast<std::int32_t>(parent.size());
  std::vector<std::int32_t> start(parent.size() + 1, 0), neighbour(2 * parent.size());
  for (std::int32_t i = 1; i < vertices; ++i) ++start[parent[i] + 1], ++start[i + 1];
  for (std::int32_t i = 0; i < vertices; ++i) start[i + 1] += start[i];
  std::vector<std::int32_t> filled(start.begin(), start.end() - 1);
  for (std::int32_t i = 1; i < vertices; ++i) {
    neighbour[filled[parent[i]]++] = i;
    neighbour[filled[i]++] = parent[i];
  }

  // Breadth first from the root, so every vertex comes after its parent in `order`.
  const std::int32_t root =
      static_cast<std::int32_t>(std::find(label.begin(), label.end(), 1u) - label.begin());
  std::vector<std::int32_t> order{root};
  order.reserve(parent.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::int32_t v = order[k];
    for (std::int32_t e = start[v]; e < start[v + 1]; ++e)
      if (neighbour[e] != up[v]) {
        up[neighbour[e]] = v;
        depth[neighbour[e]] = depth[v] + 1;
        order.push_back(neighbour[e]);
      }
  }
  std::vector<std::int32_t> size(parent.size(), 1), heavy(parent.size(), -1);
  for (std::size_t k = order.size(); k-- > 1;) size[up[order[k]]] += size[order[k]];
  for (std::size_t k = 1; k < order.size(); ++k) {
    const std::int32_t v = order[k], chosen = heavy[up[v]];
    if (chosen < 0 || size[v] > size[chosen]) heavy[up[v]] = v;
  }
  std::vector<std::int32_t> light(parent.size(), 0);  // light edges up to the root
  head[root] = root;
  for (std::size_t k = 1; k < order.size(); ++k) {
    const std::int32_t v = order[k], above = up[v];
    head[v] = heavy[above] == v ? head[above] : v;
    light[v] = light[above] + (heavy[above] != v);
  }

  // A path ends best at a leaf, the root included when it is one: from the leaf at the end of a
  // vertex's chain, the path crosses the same chains and more vertices.
  std::int32_t most = 0;
  const auto leaf = [&](std::int32_t v) { return start[v + 1] - start[v] <= 1; };
  for (std::int32_t v = 0; v < vertices; ++v)
    if (leaf(v)) most = std::max(most, light[v]);
  for (std::int32_t v = 0; v < vertices; ++v)
    if (leaf(v) && light[v] + 1 >= most) deep_ends.push_back(static_cast<std::uint32_t>(v));
}

std::pair<std::uint32_t, std::uint32_t> LongPaths::draw(Rng &rng) const {
  const std::uint32_t x = deep_ends[rng.below(deep_ends.size())];
  std::uint32_t y = x;
  Reach best{0, 0};
  for (int k = 0; k < 4; ++k) {
    const std::uint32_t candidate = deep_ends[rng.below(deep_ends.size())];
    const Reach candidate_reach = reach(static_cast<std::int32_t>(x), candidate);
    if (best < candidate_reach) best = candidate_reach, y = candidate;
  }
  return {x, y};
}

LongPaths::Reach LongPaths::reach(std::int32_t x, std::int32_t y) const {
  const std::int64_t ends_depth = depth[x] + depth[y];
  std::int64_t chains = 1;
  while (head[x] != head[y]) {
    if (depth[head[x]] < depth[head[y]]) std::swap(x, y);
    x = up[head[x]];
    ++chains;
  }
  return {chains, ends_depth - 2 * std::min(depth[x], depth[y]) + 1};
}
