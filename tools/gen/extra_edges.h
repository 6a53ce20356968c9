// The m-(n-1) edges beside the tree: random pairs, about 1/32 self-loops and 1/32 copies of a
// tree edge, and none of what the options forbid. Expected constant time an edge; where pairs
// run short the free ones are listed once, fewer than 2m of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "tools/gen/edges.h"
#include "tools/gen/options.h"
#include "tools/gen/random.h"

class ExtraEdges {
 public:
  // `tree` holds the n-1 tree edges and must outlive the object.
  ExtraEdges(const Options &options, const std::vector<Edge> &tree);
  // The next extra edge, its weight 0.
  Edge next(Rng &rng);

 private:
  Edge self_loop(Rng &rng);
  Edge distinct_pair(Rng &rng);
  // A pair of two vertices that no edge joins yet; a self-loop once every pair is taken.
  Edge fresh_pair(Rng &rng);
  std::uint64_t key(std::uint32_t a, std::uint32_t b) const;

  const std::vector<Edge> &tree;
  std::uint32_t vertices;
  bool self_loops, parallel_edges;
  // Without parallel edges: the pairs taken, when few are; else every free pair, those before
  // `taken` drawn already.
  bool listed = false;
  std::unordered_set<std::uint64_t> used;
  std::vector<std::uint64_t> free_pairs;
  std::size_t taken = 0;
};
