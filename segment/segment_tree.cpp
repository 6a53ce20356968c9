// The segment tree's node operations: build, and the additions with their maxima folded in.
#include "segment/segment_tree.h"

#include <algorithm>
#include <cassert>

#include "threads/start.h"
#include "tree/link_cut_tree.h"

SEGMENT_TREE segment_tree;

namespace {

// Nodes a tree over `length` positions numbers from 0: a range of length L is ceil(log2 L)
// levels deep, so every node number is below 2 * bit_ceil(L).
std::int64_t nodes_for(std::int64_t length) {
  std::int64_t width = 1;
  while (width < length) width <<= 1;
  return 2 * width;
}

}  // namespace

void SEGMENT_TREE::claim(Arena &arena) {
  arena.take(leaf_node, n + 1);
  // Each part's nodes number fewer than 2 * bit_ceil of its length, which is at most
  // bit_ceil(n) / part_count; rounding each up to a cache line takes at most 3 nodes more.
  arena.take(pool, nodes_for(n) + 4 * max_parts);
}

void SEGMENT_TREE::Part::push_col(std::int32_t k) {
  std::int64_t pending = tree[k].col;
  if (pending == 0) return;
  for (std::int32_t child = 2 * k; child <= 2 * k + 1; ++child) {
    tree[child].add(pending);
  }
  tree[k].col = 0;
}

void SEGMENT_TREE::Part::build(std::int32_t k, std::int32_t l, std::int32_t r,
                               std::int32_t *leaf_node) {
  tree[k].col = 0;
  if (l == r) {
    tree[k].val = init[leaf[l]];
    leaf_node[l] = k;
    return;
  }
  std::int32_t mid = (l + r) >> 1;
  build(2 * k, l, mid, leaf_node);
  build(2 * k + 1, mid + 1, r, leaf_node);
  update(k);
}

void SEGMENT_TREE::build(int parts_wanted, int threads) {
  assert(parts_wanted >= 1 && parts_wanted <= max_parts);
  int depth = 0;
  while ((2 << depth) <= parts_wanted && (2 << depth) <= n) ++depth;
  part_count = 1 << depth;
  node *free_nodes = pool;
  for (int p = 0; p < part_count; ++p) {
    Part &part = parts[p];
    // The part's root is node part_count + p of the whole tree: its bits below the leading one
    // say, from the top, whether each ancestor's descent goes right.
    const std::int32_t root = part_count + p;
    part.depth = depth;
    part.first = 1;
    part.last = static_cast<std::int32_t>(n);
    for (int level = 0; level < depth; ++level) {
      part.above[level] = {part.first, part.last, 0};
      const std::int32_t mid = (part.first + part.last) >> 1;
      if ((root >> (depth - 1 - level)) & 1)
        part.first = mid + 1;
      else
        part.last = mid;
    }
    part.tree = free_nodes;
    free_nodes += (nodes_for(part.last - part.first + 1) + 3) & ~3;
    part.applied = 0;
  }
  const int workers = std::min(threads, part_count);
  run_in_parallel(workers, [&](int worker) {
    for (int p = worker; p < part_count; p += workers) {
      Part &part = parts[p];
      part.build(1, part.first, part.last, leaf_node);
    }
  });
  auto held = [&](std::int32_t k) {
    return k < part_count ? above[k].val : parts[k - part_count].tree[1].val;
  };
  for (std::int32_t k = part_count - 1; k >= 1; --k)
    above[k] = {max(held(2 * k), held(2 * k + 1)), 0};
}

namespace {

// Narrows the sorted segments from `begin` to `end` to those that meet positions l to r.
void narrow(const Segment *&begin, const Segment *&end, std::int32_t l, std::int32_t r) {
  while (begin != end && begin->last < l) ++begin;
  while (end != begin && (end - 1)->first > r) --end;
}

bool covers(const Segment *begin, const Segment *end, std::int32_t l, std::int32_t r) {
  return end - begin == 1 && begin->first <= l && begin->last >= r;
}

}  // namespace

// The descent reaches the part unless it misses an ancestor or covers one; every ancestor it
// passes pushes its pending addition down, towards the part's root in the end.
std::int64_t SEGMENT_TREE::Part::apply(const Path &path, std::int64_t z) {
  const Segment *begin = path.segments, *end = path.segments + path.count;
  std::int64_t best = sentinel;
  bool reached = true;
  for (int level = 0; level < depth && reached; ++level) {
    Ancestor &ancestor = above[level];
    narrow(begin, end, ancestor.first, ancestor.last);
    reached = begin != end && !covers(begin, end, ancestor.first, ancestor.last);
    if (begin != end && !reached) ancestor.col = plus(ancestor.col, z);
    if (!reached || ancestor.col == 0) continue;
    if (level + 1 < depth) {
      above[level + 1].col = plus(above[level + 1].col, ancestor.col);
    } else {
      tree[1].add(ancestor.col);
    }
    ancestor.col = 0;
  }
  if (reached) narrow(begin, end, first, last);
  if (reached && begin != end) modify_segments(1, first, last, begin, end - begin, z, best);
  root_after[applied++ % history] = tree[1].val;
  return best;
}

std::int64_t SEGMENT_TREE::combine(const Batch &batch, int i, std::int64_t number) {
  std::int64_t best = batch.largest_best(i, part_count);
  if (part_count > 1) {
    const Path &path = batch.paths[i];
    apply_above(1, 1, static_cast<std::int32_t>(n), path.segments, path.count, batch.amounts[i],
                best, number);
  }
  return best;
}

// As Part::modify_segments does below, where the parts have done their own nodes already.
void SEGMENT_TREE::apply_above(std::int32_t k, std::int32_t l, std::int32_t r,
                               const Segment *segments, int count, std::int64_t z,
                               std::int64_t &best, std::int64_t number) {
  if (k >= part_count) return;
  const Segment *begin = segments, *end = segments + count;
  if (covers(begin, end, l, r)) {
    above[k].add(z);
    best = max(best, above[k].val);
    return;
  }
  const std::int64_t pending = above[k].col;
  for (std::int32_t child = 2 * k; child <= 2 * k + 1 && child < part_count; ++child) {
    above[child].add(pending);
  }
  above[k].col = 0;
  const std::int32_t mid = (l + r) >> 1;
  const Segment *left_end = end, *right_begin = begin;
  narrow(begin, left_end, l, mid);
  narrow(right_begin, end, mid + 1, r);
  if (begin != left_end) apply_above(2 * k, l, mid, begin, left_end - begin, z, best, number);
  if (right_begin != end)
    apply_above(2 * k + 1, mid + 1, r, right_begin, end - right_begin, z, best, number);
  above[k].val = max(value(2 * k, number), value(2 * k + 1, number));
}

void SEGMENT_TREE::Part::raise(std::int32_t k, std::int32_t stop) {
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
void SEGMENT_TREE::Part::modify_segments(std::int32_t k, std::int32_t l, std::int32_t r,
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
void SEGMENT_TREE::Part::modify(std::int32_t k, std::int32_t l, std::int32_t r, std::int32_t a,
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
void SEGMENT_TREE::Part::walk_left(std::int32_t k, std::int32_t l, std::int32_t r, std::int32_t a,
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
void SEGMENT_TREE::Part::walk_right(std::int32_t k, std::int32_t l, std::int32_t r, std::int32_t b,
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
