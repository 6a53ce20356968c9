// The fast regime's structure: one perfect binary tree per heavy chain, each addition kept in
// the nodes it covers and never passed down. O(n) build, O(log L) per segment of a chain of L.
//
// Used only when no value can wrap (segment/path_operations.cpp decides): with every vertex
// value and every amount summing to less than 2^61 in magnitude, each node holds a true maximum
// of real values, so this structure reports exactly what the segment tree would. Its arithmetic
// is plain signed arithmetic on purpose: the sanitizer build then checks that bound on every test.
#pragma once

#include <cstdint>

#include "app/arena.h"
#include "segment/chain_climb.h"

class ChainForest {
 public:
  // Below every real value by more than any sum of amounts: what the unused leaves hold.
  static constexpr std::int64_t below_all = -(std::int64_t{1} << 62);

  // Places the trees and leaf_of_position; the trees need fewer than 4n nodes in all.
  void claim(Arena &arena);

  // Builds one tree per chain from the values by position.
  void build();

  // Adds z to the positions of a segment whose nodes are leaf_of_position's, and returns their
  // largest value afterwards.
  std::int64_t add(const Segment &segment, std::int64_t z);

  // Starts loading the nodes add() will touch for the segment, up to `levels` above its leaves;
  // above the top's leaf runs the left edge of the tree, which every climb through the chain
  // keeps cached.
  __attribute__((always_inline)) void prefetch(const Segment &segment) const {
    constexpr int levels = 12;
    const Place place = place_of(segment);
    const node *chain = nodes + place.tree;
    for (std::int32_t k = place.width + segment.last - segment.top, up = 0; k != 0 && up < levels;
         k >>= 1, ++up)
      __builtin_prefetch(&chain[k], 1);
    if (segment.first == segment.top) return;
    for (std::int32_t k = place.width + segment.first - segment.top, up = 0; k != 0 && up < levels;
         k >>= 1, ++up)
      __builtin_prefetch(&chain[k], 1);
  }

  // The largest value over all positions.
  std::int64_t largest() const;

  std::int32_t *leaf_of_position;  // the forest node of each position's leaf

 private:
  // A chain's tree of width w (w = bit_ceil(L) leaves) takes 2w nodes from a multiple of 2w on:
  // node 0 holds w, node 1 is the root, the children of k are 2k and 2k + 1, and the leaves w to
  // w + L - 1 hold the chain's positions from the top down. So the top's leaf, at a multiple of
  // 2w plus w, shows w as its lowest set bit, and a segment's nodes locate its tree.
  struct node {
    std::int64_t val;  // maximum of the node's range, additions held here and below counted
    std::int64_t add;  // addition that covered the whole range
  };
  struct Place {
    std::int32_t tree, width;
  };
  static Place place_of(const Segment &segment) {
    const std::int32_t top_leaf = segment.first_node - (segment.first - segment.top);
    const std::int32_t width = top_leaf & -top_leaf;
    return {top_leaf - width, width};
  }
  std::int64_t add_range(node *chain, std::int32_t width, std::int32_t a, std::int32_t b,
                         std::int64_t z);

  node *nodes;
  std::int64_t used;  // nodes taken by the trees built
};

extern ChainForest chain_forest;
