// Range-add, range-maximum segment tree over positions 1 to n with pending additions, and the
// loop that applies the path operations. O(n) build, O(log^2 n) per operation.
#pragma once

#include <cstdint>

#include "app/driver.h"
#include "segment/chain_climb.h"

// Start of every partial maximum: the largest value a path reports is never below this.
constexpr std::int64_t sentinel = -2147483647;

// Signed overflow is undefined in C++; the additions wrap modulo 2^64 through unsigned values.
inline std::int64_t plus(std::int64_t a, std::int64_t b) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

inline std::int64_t max(std::int64_t a, std::int64_t b) { return a > b ? a : b; }

class SEGMENT_TREE {
 public:
  // Loads the values by position, applies the t operations and writes the total and the maximum.
  void solve();

  struct node {
    std::int64_t val;  // maximum of the node's range, its own pending addition counted
    std::int64_t col;  // addition counted here but not yet passed to the children
  };
  // Heap-numbered: node 1 covers 1 to n, the children of k are 2k and 2k + 1, split at
  // (l + r) >> 1, so the parent of k is k / 2. Siblings share a cache line.
  alignas(64) node tree[4 * maxn];
  std::int32_t leaf_node[maxn];  // the leaf node of each position
  std::int64_t total;

  void build(std::int32_t k, std::int32_t l, std::int32_t r);

  // Adds z to every position of the sorted, disjoint segments that meet node k (range l to r),
  // and folds into best the value of each node it covers, that is each node lying wholly inside
  // one segment. It leaves every node as a recursive range addition followed by a range maximum
  // per segment would, and best as the largest of their results.
  void modify(std::int32_t k, std::int32_t l, std::int32_t r, const Segment *segments, int count,
              std::int64_t z, std::int64_t &best);

  // Starts loading the nodes that modify() will touch for the path's segments: the ancestors
  // of each segment's end leaves, whose siblings share their cache lines; the top levels stay
  // cached anyway. Forced inline: out of line, GCC finds a function that only prefetches to be
  // pure and drops the calls, whose result is unused.
  __attribute__((always_inline)) void prefetch(const Path &path) const {
    constexpr int levels = 10;
    for (int i = 0; i < path.count; ++i) {
      const std::int32_t first = path.segments[i].first_leaf, last = path.segments[i].last_leaf;
      for (int up = 0; up < levels; ++up) {
        __builtin_prefetch(&tree[first >> up], 1);
        __builtin_prefetch(&tree[last >> up], 1);
      }
    }
  }

 private:
  void update(std::int32_t k) { tree[k].val = max(tree[2 * k].val, tree[2 * k + 1].val); }
  void push_col(std::int32_t k);
  // The same for one segment a to b that meets node k.
  void modify(std::int32_t k, std::int32_t l, std::int32_t r, std::int32_t a, std::int32_t b,
              std::int64_t z, std::int64_t &best);
  // Recomputes k and its ancestors up to, not including, stop (0 for the root).
  void raise(std::int32_t k, std::int32_t stop);
  void walk_left(std::int32_t k, std::int32_t l, std::int32_t r, std::int32_t a, std::int64_t z,
                 std::int64_t &best);
  void walk_right(std::int32_t k, std::int32_t l, std::int32_t r, std::int32_t b, std::int64_t z,
                  std::int64_t &best);
  void cover(std::int32_t k, std::int64_t z, std::int64_t &best) {
    tree[k].col = plus(tree[k].col, z);
    tree[k].val = plus(tree[k].val, z);
    best = max(best, tree[k].val);
  }
};

extern SEGMENT_TREE segment_tree;
