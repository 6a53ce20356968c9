// One tree per chain, the widest first so that each starts at a multiple of its size; an
// addition descends one chain's tree.
#include "segment/chain_forest.h"

#include <cassert>
#include <vector>

#include "app/driver.h"
#include "segment/segment_tree.h"
#include "tree/link_cut_tree.h"

ChainForest chain_forest;

// A chain of L positions takes 2 bit_ceil(L) <= 4L - 2 nodes.
void ChainForest::claim(Arena &arena) {
  arena.take(leaf_of_position, n + 1);
  arena.take(nodes, 4 * n);
}

void ChainForest::build() {
  // Chains by the logarithm of their width: a chain starts where a vertex is its own top.
  std::vector<std::int32_t> chains_of_width[21];
  for (std::int32_t first = 1; first <= n;) {
    std::int32_t end = first + 1;
    while (end <= n && top[leaf[end]] != leaf[end]) ++end;
    int log_width = 0;
    while ((1 << log_width) < end - first) ++log_width;
    chains_of_width[log_width].push_back(first);
    first = end;
  }
  used = 0;
  for (int log_width = 20; log_width >= 0; --log_width)
    for (const std::int32_t first : chains_of_width[log_width]) {
      const std::int32_t width = 1 << log_width;
      std::int32_t end = first + 1;
      while (end <= n && top[leaf[end]] != leaf[end]) ++end;
      node *chain = nodes + used;
      chain[0] = {width, 0};
      for (std::int32_t i = 0; i < width; ++i)
        chain[width + i] = {first + i < end ? init[leaf[first + i]] : below_all, 0};
      for (std::int32_t k = width - 1; k >= 1; --k)
        chain[k] = {max(chain[2 * k].val, chain[2 * k + 1].val), 0};
      for (std::int32_t p = first; p < end; ++p)
        leaf_of_position[p] = static_cast<std::int32_t>(used) + width + (p - first);
      used += 2 * width;
    }
}

std::int64_t ChainForest::descend(node *chain, std::int32_t k, std::int32_t l, std::int32_t r,
                                  std::int32_t a, std::int32_t b, std::int64_t z) {
  if (a <= l && r <= b) {
    chain[k].add += z;
    chain[k].val += z;
    return chain[k].val;
  }
  const std::int32_t mid = (l + r) >> 1;
  std::int64_t best = below_all;
  if (a <= mid) best = descend(chain, 2 * k, l, mid, a, b, z);
  if (b > mid) best = max(best, descend(chain, 2 * k + 1, mid + 1, r, a, b, z));
  chain[k].val = max(chain[2 * k].val, chain[2 * k + 1].val) + chain[k].add;
  return best + chain[k].add;
}

// Down the path to the last leaf: every left child met on a right turn lies inside the prefix,
// and so does the node where the prefix first covers a whole range. Then the path's nodes are
// recomputed upwards.
std::int64_t ChainForest::add_prefix(node *chain, std::int32_t width, std::int32_t last,
                                     std::int64_t z) {
  std::int32_t k = 1, l = 0, r = width - 1;
  std::int64_t above = 0;  // additions held by k's proper ancestors
  std::int64_t best = below_all;
  for (;;) {
    if (r <= last) {
      chain[k].add += z;
      chain[k].val += z;
      best = max(best, chain[k].val + above);
      break;
    }
    const std::int32_t mid = (l + r) >> 1;
    above += chain[k].add;
    if (last <= mid) {
      k = 2 * k;
      r = mid;
    } else {
      chain[2 * k].add += z;
      chain[2 * k].val += z;
      best = max(best, chain[2 * k].val + above);
      k = 2 * k + 1;
      l = mid + 1;
    }
  }
  for (k >>= 1; k != 0; k >>= 1)
    chain[k].val = max(chain[2 * k].val, chain[2 * k + 1].val) + chain[k].add;
  return best;
}

std::int64_t ChainForest::add(const Segment &segment, std::int64_t z) {
  const Place place = place_of(segment);
  node *chain = nodes + place.tree;
  const std::int32_t a = segment.first - segment.top, b = segment.last - segment.top;
  assert(0 <= a && a <= b && b < place.width && chain[0].val == place.width);
  if (a == 0) return add_prefix(chain, place.width, b, z);
  return descend(chain, 1, 0, place.width - 1, a, b, z);
}

std::int64_t ChainForest::largest() const {
  std::int64_t best = nodes[1].val;
  for (std::int64_t tree = 0; tree < used; tree += 2 * nodes[tree].val)
    best = max(best, nodes[tree + 1].val);
  return best;
}
