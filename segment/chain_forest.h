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

class ChainForest {
 public:
  // Below every real value by more than any sum of amounts: what the unused leaves hold.
  static constexpr std::int64_t below_all = -(std::int64_t{1} << 62);

  // Places the trees and tree_of_position; the trees need fewer than 4n nodes in all.
  void claim(Arena &arena);

  // Builds one tree per chain from the values by position.
  void build();

  // Adds z to positions first to last of the chain whose tree starts at `tree`, and returns
  // their largest value afterwards.
  std::int64_t add(std::int32_t tree, std::int32_t first, std::int32_t last, std::int64_t z);

  // Prefetches the top of a chain's tree.
  __attribute__((always_inline)) void prefetch(std::int32_t tree) const {
    __builtin_prefetch(&nodes[tree], 1);
  }

  // The largest value over all positions.
  std::int64_t largest() const;

  std::int32_t *tree_of_position;  // where the tree of each position's chain starts

 private:
  // A chain's tree of width w (w = bit_ceil(L) leaves) takes 2w nodes: node 0 holds w and the
  // chain's top position, node 1 is the root, the children of k are 2k and 2k + 1, and the
  // leaves w to w + L - 1 hold the chain's positions from the top down.
  struct node {
    std::int64_t val;  // maximum of the node's range, additions held here and below counted
    std::int64_t add;  // addition that covered the whole range
  };
  std::int64_t descend(node *chain, std::int32_t k, std::int32_t l, std::int32_t r, std::int32_t a,
                       std::int32_t b, std::int64_t z);

  node *nodes;
  std::int64_t used;  // nodes taken by the trees built
};

extern ChainForest chain_forest;
