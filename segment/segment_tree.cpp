// The segment tree's node operations and the operation loop; each chain segment of a path costs
// one descent that adds and takes the maximum together.
#include "segment/segment_tree.h"

#include "io/fail.h"
#include "io/number_io.h"
#include "tree/link_cut_tree.h"

SEGMENT_TREE segment_tree;

void SEGMENT_TREE::push_col(std::int64_t k) {
  std::int64_t pending = tree[k].col;
  if (pending == 0) return;
  for (std::int64_t child = 2 * k; child <= 2 * k + 1; ++child) {
    tree[child].col = plus(tree[child].col, pending);
    tree[child].val = plus(tree[child].val, pending);
  }
  tree[k].col = 0;
}

void SEGMENT_TREE::build(std::int64_t k, std::int32_t l, std::int32_t r) {
  tree[k].col = 0;
  if (l == r) {
    tree[k].val = init[leaf[l]];
    return;
  }
  std::int32_t mid = (l + r) >> 1;
  build(2 * k, l, mid);
  build(2 * k + 1, mid + 1, r);
  update(k);
}

std::int64_t SEGMENT_TREE::modify(std::int64_t k, std::int32_t l, std::int32_t r, std::int32_t x,
                                  std::int32_t y, std::int64_t z) {
  if (x <= l && r <= y) {
    tree[k].col = plus(tree[k].col, z);
    tree[k].val = plus(tree[k].val, z);
    return tree[k].val;
  }
  push_col(k);
  std::int32_t mid = (l + r) >> 1;
  std::int64_t answer = sentinel;
  if (mid >= x) answer = max(answer, modify(2 * k, l, mid, x, y, z));
  if (mid + 1 <= y) answer = max(answer, modify(2 * k + 1, mid + 1, r, x, y, z));
  update(k);
  return answer;
}

namespace {

std::int32_t vertex(std::int64_t number, std::int64_t operation) {
  if (number < 1 || number > n)
    fail_input("operation %lld of %lld names vertex %lld, outside the vertices 1 to %lld",
               static_cast<long long>(operation), static_cast<long long>(t),
               static_cast<long long>(number), static_cast<long long>(n));
  return static_cast<std::int32_t>(number);
}

}  // namespace

void SEGMENT_TREE::solve() {
  total = 0;
  build(1, 1, static_cast<std::int32_t>(n));
  std::int32_t last = static_cast<std::int32_t>(n);
  for (std::int64_t operation = 1; operation <= t; ++operation) {
    std::int64_t a, b, z;
    if (!read(a) || !read(b) || !read(z))
      fail_input("the input ends inside operation %lld of %lld", static_cast<long long>(operation),
                 static_cast<long long>(t));
    std::int32_t x = vertex(a, operation), y = vertex(b, operation);
    std::int64_t best = sentinel;
    while (top[x] != top[y]) {
      std::int32_t &lower = deep[top[x]] > deep[top[y]] ? x : y;
      best = max(best, modify(1, 1, last, pos[top[lower]], pos[lower], z));
      lower = father[top[lower]];
    }
    if (deep[x] > deep[y])
      best = max(best, modify(1, 1, last, pos[y], pos[x], z));
    else
      best = max(best, modify(1, 1, last, pos[x], pos[y], z));
    // C++ % truncates toward zero, so a negative sum leaves a negative total, as intended.
    total = plus(total, best) % mod;
  }
  write(total);
  std::fputc('\n', output);
  // A query over the whole range returns the root's value as it stands.
  write(tree[1].val);
}
