// The segment tree's node operations and the operation loop. Operations go in batches: the
// positions and chain records of a whole batch are fetched together, and the nodes of an
// operation are prefetched a few operations ahead, so that cache misses overlap.
#include "segment/segment_tree.h"

#include "io/fail.h"
#include "io/number_io.h"
#include "io/trace.h"
#include "tree/link_cut_tree.h"

SEGMENT_TREE segment_tree;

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
void SEGMENT_TREE::modify(std::int32_t k, std::int32_t l, std::int32_t r, const Segment *segments,
                          int count, std::int64_t z, std::int64_t &best) {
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
  if (left_count > 0) modify(2 * k, l, mid, segments, left_count, z, best);
  if (right_first < count)
    modify(2 * k + 1, mid + 1, r, segments + right_first, count - right_first, z, best);
  update(k);
}

// One segment a to b below node k, which it meets: a common path down to the node where a and b
// part, then one walk along each end. Each node a walk passes without covering holds the end and
// a position outside, so a recursion would push it and recompute it on the way back; the way
// back is k / 2, up to and including the node the call started from.
void SEGMENT_TREE::modify(std::int32_t k, std::int32_t l, std::int32_t r, std::int32_t a,
                          std::int32_t b, std::int64_t z, std::int64_t &best) {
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

namespace {

constexpr int batch_size = max_paths;
constexpr int prefetch_distance = 4;  // operations between prefetching nodes and touching them

Path paths[batch_size];
std::int64_t amounts[batch_size];
std::int32_t ends[batch_size][2];  // the vertices as read, for the trace

// Reads operations done + 1 to done + size and cuts their paths into segments.
void read_batch(std::int64_t done, int size) {
  for (int i = 0; i < size; ++i) {
    std::int64_t x, y;
    if (!read(x) || !read(y) || !read(amounts[i]))
      fail_input("the input ends inside operation %lld of %lld",
                 static_cast<long long>(done + i + 1), static_cast<long long>(t));
    paths[i].x = ends[i][0] = checked_vertex(x, "operation", done + i + 1, t);
    paths[i].y = ends[i][1] = checked_vertex(y, "operation", done + i + 1, t);
    __builtin_prefetch(&pos[paths[i].x]);
    __builtin_prefetch(&pos[paths[i].y]);
  }
  for (int i = 0; i < size; ++i) {
    paths[i].x = pos[paths[i].x];
    paths[i].y = pos[paths[i].y];
    __builtin_prefetch(&chain_step[paths[i].x]);
    __builtin_prefetch(&chain_step[paths[i].y]);
  }
  climb(paths, size);
}

}  // namespace

void SEGMENT_TREE::solve() {
  total = 0;
  build(1, 1, static_cast<std::int32_t>(n));
  load_chain_steps(leaf_node);
  for (std::int64_t done = 0; done < t; done += batch_size) {
    const int size = static_cast<int>(t - done < batch_size ? t - done : batch_size);
    read_batch(done, size);
    for (int i = 0; i < prefetch_distance && i < size; ++i) prefetch(paths[i]);
    for (int i = 0; i < size; ++i) {
      if (i + prefetch_distance < size) prefetch(paths[i + prefetch_distance]);
      // best ends as the largest value of a node lying wholly inside a segment, or the sentinel.
      std::int64_t best = sentinel;
      modify(1, 1, static_cast<std::int32_t>(n), paths[i].segments, paths[i].count, amounts[i],
             best);
      // C++ % truncates toward zero, so a negative sum leaves a negative total, as intended.
      total = plus(total, best) % mod;
      if (trace != nullptr)
        trace_operation(done + i + 1, ends[i][0], ends[i][1], amounts[i], best, total);
    }
  }
  write(total);
  std::fputc('\n', output);
  // A query over the whole range returns the root's value as it stands.
  write(tree[1].val);
}
