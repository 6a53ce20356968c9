// One tree per chain, built in a pass over the positions; additions descend one chain's tree.
#include "segment/chain_forest.h"

#include <cassert>

#include "app/driver.h"
#include "segment/segment_tree.h"
#include "tree/link_cut_tree.h"

ChainForest chain_forest;

// A chain of L positions takes 2 bit_ceil(L) <= 4L - 2 nodes.
void ChainForest::claim(Arena &arena) {
  arena.take(tree_of_position, n + 1);
  arena.take(nodes, 4 * n);
}

void ChainForest::build() {
  used = 0;
  for (std::int32_t first = 1; first <= n;) {
    std::int32_t end = first + 1;  // a chain ends where the next one starts at its own top
    while (end <= n && top[leaf[end]] != leaf[end]) ++end;
    const std::int32_t length = end - first;
    std::int32_t width = 1;
    while (width < length) width <<= 1;
    node *chain = nodes + used;
    chain[0] = {width, first};
    for (std::int32_t i = 0; i < width; ++i)
      chain[width + i] = {i < length ? init[leaf[first + i]] : below_all, 0};
    for (std::int32_t k = width - 1; k >= 1; --k)
      chain[k] = {max(chain[2 * k].val, chain[2 * k + 1].val), 0};
    for (std::int32_t p = first; p < end; ++p)
      tree_of_position[p] = static_cast<std::int32_t>(used);
    used += 2 * width;
    first = end;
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

std::int64_t ChainForest::add(std::int32_t tree, std::int32_t first, std::int32_t last,
                              std::int64_t z) {
  node *chain = nodes + tree;
  const std::int32_t width = static_cast<std::int32_t>(chain[0].val);
  const std::int32_t top_position = static_cast<std::int32_t>(chain[0].add);
  assert(top_position <= first && first <= last && last - top_position < width);
  return descend(chain, 1, 0, width - 1, first - top_position, last - top_position, z);
}

std::int64_t ChainForest::largest() const {
  std::int64_t best = nodes[1].val;
  for (std::int64_t tree = 0; tree < used; tree += 2 * nodes[tree].val)
    best = max(best, nodes[tree + 1].val);
  return best;
}
