// Range-add, range-maximum segment tree over positions 1 to n with pending additions, and the
// loop that applies the path operations. O(n) build, O(log^2 n) per operation.
#pragma once

#include <cstdint>

#include "app/driver.h"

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
  node tree[4 * maxn];  // heap-numbered: node 1 covers 1 to n, children of k are 2k and 2k + 1
  std::int64_t total;

  void build(std::int64_t k, std::int32_t l, std::int32_t r);
  // Adds z to positions x to y and returns the largest value of a node lying wholly inside
  // x to y, starting from the sentinel at each node it splits: the same nodes and the same
  // result as a separate range addition followed by a range maximum over x to y.
  std::int64_t modify(std::int64_t k, std::int32_t l, std::int32_t r, std::int32_t x,
                      std::int32_t y, std::int64_t z);

 private:
  void update(std::int64_t k) { tree[k].val = max(tree[2 * k].val, tree[2 * k + 1].val); }
  void push_col(std::int64_t k);
};

extern SEGMENT_TREE segment_tree;
