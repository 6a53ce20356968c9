// The segment tree's node operations: build, and the additions with their maxima folded in.
#include "segment/segment_tree.h"

#include <cassert>

#include "tree/link_cut_tree.h"

SEGMENT_TREE segment_tree;

void SEGMENT_TREE::claim(Arena &arena) {
  arena.take(leaf_node, n + 1);
  std::int64_t width = 1;
  while (width < n) width <<= 1;
  arena.take(tree, 2 * width);
}

void SEGMENT_TREE::push_col(std::int32_t k) {
  std::int64_t pending = tree[k].col;
  if (pending == 0) return;
  for (std::int32_t child = 2 * k; child <= 2 * k + 1; ++child) {
    tree[child].col = plus(tree[child].col, pending);
    tree[child].val = plus(tree[child].val, pending);
  }
  tree[k].col = 0;
}

void SEGMENT_TREE::build(std::int32_t k, std::int32_t l, std::int32_t r) {
  tree[k].col = 0;
  if (l == r) {
    tree[k].val = init[leaf[l]];
    leaf_node[l] = k;
    return;
  }
  std::int32_t mid = (l + r) >> 1;
  build(2 * k, l, mid);
  build(2 * k + 1, mid + 1, r);
  update(k);
}

void SEGMENT_TREE::raise(std::int32_t k, std::int32_t stop) {
  if (k == stop) return;
  // Each node's new maximum stays in a register for its parent, which then loads only the
  // sibling: reloading the value just stored would chain every level to the one below.
  std::int64_t value = max(tree[2 * k].val, tree[2 * k + 1].val);
  tree[k].val = value;
  for (std::int32_t below = k; (k >>= 1) != stop; below = k) {
    value = max(value, tree[below ^ 1].val);
    tree[k].val = value;
  }
}

// A path's segments are disjoint: a node lies wholly inside at most one of them, and where
// several meet a node, each would push it (only the first push moves anything) and recompute
// it. Serving them in one descent from the root visits, pushes and recomputes the same nodes,
// and the order of work among disjoint subtrees changes no node's final state.
void SEGMENT_TREE::modify_segments(std::int32_t k, std::int32_t l, std::int32_t r,
                                   const Segment *segments, int count, std::int64_t z,
                                   std::int64_t &best) {
  // Sorted and disjoint, with the first ending and the last starting inside l to r: so every
  // segment meets the node.
  assert(count >= 1 && segments[0].last >= l && segments[count - 1].first <= r);
  for (int i = 1; i < count; ++i) assert(segments[i - 1].last < segments[i].first);
  if (count == 1) {
    modify(k, l, r, segments[0].first, segments[0].last, z, best);
    return;
  }
  push_col(k);
  const std::int32_t mid = (l + r) >> 1;
  int left_count = 0;
  while (left_count < count && segments[left_count].first <= mid) ++left_count;
  // A segment that reaches over mid meets both children.
  const int right_first =
      left_count > 0 && segments[left_count - 1].last > mid ? left_count - 1 : left_count;
  if (left_count > 0) modify_segments(2 * k, l, mid, segments, left_count, z, best);
  if (right_first < count)
    modify_segments(2 * k + 1, mid + 1, r, segments + right_first, count - right_first, z, best);
  update(k);
}

// One segment a to b below node k, which it meets: a common path down to the node where a and b
// part, then one walk along each end. Each node a walk passes without covering holds the end and
// a position outside, so a recursion would push it and recompute it on the way back; the way
// back is k / 2, up to and including the node the call started from.
void SEGMENT_TREE::modify(std::int32_t k, std::int32_t l, std::int32_t r, std::int32_t a,
                          std::int32_t b, std::int64_t z, std::int64_t &best) {
  assert(a <= b && a <= r && b >= l);
  const std::int32_t stop = k >> 1;
  for (;;) {
    if (a <= l && r <= b) {
      cover(k, z, best);
      raise(k >> 1, stop);
      return;
    }
    push_col(k);
    const std::int32_t mid = (l + r) >> 1;
    if (b <= mid) {
      k = 2 * k;
      r = mid;
    } else if (a > mid) {
      k = 2 * k + 1;
      l = mid + 1;
    } else {
      walk_left(2 * k, l, mid, a, z, best);
      walk_right(2 * k + 1, mid + 1, r, b, z, best);
      raise(k, stop);
      return;
    }
  }
}

// Every node below the split's left child ends at or before b: covered once it starts at a.
void SEGMENT_TREE::walk_left(std::int32_t k, std::int32_t l, std::int32_t r, std::int32_t a,
                             std::int64_t z, std::int64_t &best) {
  const std::int32_t from = k;
  while (a > l) {
    push_col(k);
    std::int32_t mid = (l + r) >> 1;
    if (a <= mid) {
      cover(2 * k + 1, z, best);
      k = 2 * k;
      r = mid;
    } else {
      k = 2 * k + 1;
      l = mid + 1;
    }
  }
  cover(k, z, best);
  raise(k >> 1, from >> 1);
}

// Every node below the split's right child starts after a: covered once it ends at b.
void SEGMENT_TREE::walk_right(std::int32_t k, std::int32_t l, std::int32_t r, std::int32_t b,
                              std::int64_t z, std::int64_t &best) {
  const std::int32_t from = k;
  while (r > b) {
    push_col(k);
    std::int32_t mid = (l + r) >> 1;
    if (b > mid) {
      cover(2 * k, z, best);
      k = 2 * k + 1;
      l = mid + 1;
    } else {
      k = 2 * k;
      r = mid;
    }
  }
  cover(k, z, best);
  raise(k >> 1, from >> 1);
}
