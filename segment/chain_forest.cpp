// One tree per chain, the widest first so that each starts at a multiple of its size; an
// addition descends one chain's tree.
#include "segment/chain_forest.h"

#include <cassert>

#include "app/driver.h"
#include "segment/segment_tree.h"
#include "tree/link_cut_tree.h"

ChainForest chain_forest;

namespace {

// The position after the chain that starts at `first`: the next that holds its own top.
std::int32_t chain_end(std::int32_t first) {
  std::int32_t end = first + 1;
  while (end <= n && top[leaf[end]] != leaf[end]) ++end;
  return end;
}

// The logarithm of a chain's width, the least power of two that holds its positions.
int log_width_of(std::int32_t length) {
  int log_width = 0;
  while ((1 << log_width) < length) ++log_width;
  return log_width;
}

}  // namespace

// A chain of L positions takes 2 bit_ceil(L) <= 4L - 2 nodes.
void ChainForest::claim(Arena &arena) {
  arena.take(leaf_of_position, n + 1);
  arena.take(nodes, 4 * n);
}

void ChainForest::build() {
  // First the room the trees of each width take, widest first; then each chain's tree goes to
  // the next place for its width. Every place is then a multiple of its tree's size.
  constexpr int widths = 21;  // 2^20 > max_vertices
  std::int64_t place[widths] = {};
  for (std::int32_t first = 1, end; first <= n; first = end) {
    end = chain_end(first);
    place[log_width_of(end - first)] += std::int64_t{2} << log_width_of(end - first);
  }
  used = 0;
  for (int log_width = widths - 1; log_width >= 0; --log_width) {
    const std::int64_t room = place[log_width];
    place[log_width] = used;
    used += room;
  }
  for (std::int32_t first = 1, end; first <= n; first = end) {
    end = chain_end(first);
    const int log_width = log_width_of(end - first);
    const std::int32_t width = 1 << log_width;
    node *chain = nodes + place[log_width];
    chain[0] = {width, 0};
    for (std::int32_t i = 0; i < width; ++i)
      chain[width + i] = {first + i < end ? init[leaf[first + i]] : below_all, 0};
    for (std::int32_t k = width - 1; k >= 1; --k)
      chain[k] = {max(chain[2 * k].val, chain[2 * k + 1].val), 0};
    for (std::int32_t p = first; p < end; ++p)
      leaf_of_position[p] = static_cast<std::int32_t>(place[log_width]) + width + (p - first);
    place[log_width] += 2 * width;
  }
}

// Down the common path of a and b to the node where they part, then one walk toward each: on
// the walk toward a, every right child met on a left turn lies inside a to b, and the walk ends
// on the node that starts at a; the walk toward b mirrors it. Each covered node's value counts
// the additions of its ancestors, summed on the way down. Then every node on the three paths is
// recomputed, lowest first.
std::int64_t ChainForest::add_range(node *chain, std::int32_t width, std::int32_t a, std::int32_t b,
                                    std::int64_t z) {
  std::int64_t best = below_all;
  auto cover = [&](std::int32_t k, std::int64_t above) {
    chain[k].add += z;
    chain[k].val += z;
    best = max(best, chain[k].val + above);
  };
  auto raise = [&](std::int32_t k, std::int32_t stop) {
    for (; k != stop; k >>= 1)
      chain[k].val = max(chain[2 * k].val, chain[2 * k + 1].val) + chain[k].add;
  };
  std::int32_t k = 1, l = 0, r = width - 1;
  std::int64_t above = 0;  // additions held by k's proper ancestors
  for (;;) {
    if (a <= l && r <= b) {
      cover(k, above);
      raise(k >> 1, 0);
      return best;
    }
    const std::int32_t mid = (l + r) >> 1;
    above += chain[k].add;
    if (b <= mid) {
      k = 2 * k;
      r = mid;
    } else if (a > mid) {
      k = 2 * k + 1;
      l = mid + 1;
    } else {
      break;
    }
  }
  const std::int32_t split = k, mid = (l + r) >> 1;
  std::int32_t left = 2 * split, left_l = l, left_r = mid;
  std::int64_t above_left = above;
  while (a > left_l) {
    above_left += chain[left].add;
    const std::int32_t m = (left_l + left_r) >> 1;
    if (a <= m) {
      cover(2 * left + 1, above_left);
      left = 2 * left;
      left_r = m;
    } else {
      left = 2 * left + 1;
      left_l = m + 1;
    }
  }
  cover(left, above_left);
  std::int32_t right = 2 * split + 1, right_l = mid + 1, right_r = r;
  std::int64_t above_right = above;
  while (b < right_r) {
    above_right += chain[right].add;
    const std::int32_t m = (right_l + right_r) >> 1;
    if (b > m) {
      cover(2 * right, above_right);
      right = 2 * right + 1;
      right_l = m + 1;
    } else {
      right = 2 * right;
      right_r = m;
    }
  }
  cover(right, above_right);
  raise(left >> 1, split);
  raise(right >> 1, split);
  raise(split, 0);
  return best;
}

std::int64_t ChainForest::add(const Segment &segment, std::int64_t z) {
  const Place place = place_of(segment);
  node *chain = nodes + place.tree;
  const std::int32_t a = segment.first - segment.top, b = segment.last - segment.top;
  assert(0 <= a && a <= b && b < place.width && chain[0].val == place.width);
  return add_range(chain, place.width, a, b, z);
}

std::int64_t ChainForest::largest() const {
  std::int64_t best = nodes[1].val;
  for (std::int64_t tree = 0; tree < used; tree += 2 * nodes[tree].val)
    best = max(best, nodes[tree + 1].val);
  return best;
}
