// Weights go to edges by position after two shuffles, so the light share (the tree edges and the
// mixed extras) takes the lowest weights and the rest the higher ones.
#include "tools/gen/edges.h"

#include "tools/gen/extra_edges.h"
#include "tools/gen/weights.h"

std::vector<Edge> build_edges(const Options &options, const std::vector<std::int32_t> &parent,
                              Rng &rng) {
  const std::uint32_t vertices = static_cast<std::uint32_t>(options.n);
  const std::size_t count = static_cast<std::size_t>(options.m);
  const std::size_t tree = vertices - 1, extra = count - tree;
  std::vector<Edge> tree_edges(tree);
  for (std::uint32_t i = 1; i < vertices; ++i)
    tree_edges[i - 1] = {static_cast<std::uint32_t>(parent[i]), i, 0};
  ExtraEdges extras(options, tree_edges);
  std::vector<Edge> edges = tree_edges;
  edges.resize(count);
  for (std::size_t j = tree; j < count; ++j) edges[j] = extras.next(rng);

  const std::size_t mixed = (extra * static_cast<std::size_t>(options.mix) + 99) / 100;
  for (std::size_t k = 0; k < mixed; ++k)
    std::swap(edges[tree + k], edges[tree + k + rng.below(extra - k)]);
  const std::size_t light = tree + mixed;
  shuffle(rng, edges.data(), light);
  shuffle(rng, edges.data() + light, count - light);
  std::vector<std::int64_t> weights = sorted_weights(options, rng);
  if (mixed == 0 && tree > 0 && light < count && weights[light - 1] == weights[light]) {
    // Ties across the boundary would let Kruskal pick an extra edge; pull the tree
    // side down (or push the extra side up if already at wmin) so the shape stays exact.
    const std::int64_t tied = weights[light - 1];
    if (tied > options.weights.low) {
      for (std::size_t i = light; i-- > 0 && weights[i] == tied;) weights[i] = tied - 1;
    } else {
      for (std::size_t i = light; i < count && weights[i] == tied; ++i) weights[i] = tied + 1;
    }
  }
  for (std::size_t j = 0; j < count; ++j) {
    edges[j].w = weights[j];
    if (rng.next() >> 63) std::swap(edges[j].a, edges[j].b);
  }
  shuffle(rng, edges.data(), count);
  return edges;
}
