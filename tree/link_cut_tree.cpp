// Both passes walk each slot list once: linear in n, and an explicit stack in place of the call
// stack, so a path of 999999 vertices needs no deep recursion.
#include "tree/link_cut_tree.h"

#include <algorithm>

#include "graph/least_tree.h"

std::int32_t father[maxn];
std::int32_t deep[maxn];
std::int32_t top[maxn];
std::int32_t pos[maxn];
std::int32_t leaf[maxn];
std::int64_t order;
LINK_CUT_TREE link_cut_tree;

// In a tree, the only neighbour of x already reached when x is entered is its parent, so
// comparing with father[] stands in for a visited mark and keeps the same visiting order.

void LINK_CUT_TREE::dfs1() {
  size[1] = 1;
  stack[0] = {1, point[1]};
  depth = 1;
  while (depth != 0) {
    frame &current = stack[depth - 1];
    std::int32_t x = current.vertex;
    if (current.slot != 0) {
      std::int32_t y = to[current.slot];
      current.slot = next[current.slot];
      if (y == father[x]) continue;
      father[y] = x;
      deep[y] = deep[x] + 1;
      size[y] = 1;
      stack[depth++] = {y, point[y]};
      continue;
    }
    if (--depth == 0) break;
    std::int32_t parent = stack[depth - 1].vertex;
    size[parent] += size[x];
    // size[0] stays 0, so the first child always takes an empty heavy place; ties keep the earlier one.
    if (size[x] > size[son[parent]]) son[parent] = x;
  }
}

void LINK_CUT_TREE::enter_chain(std::int32_t x, std::int32_t tp) {
  for (; x != 0; x = son[x]) {
    top[x] = tp;
    ++order;
    leaf[order] = x;
    pos[x] = static_cast<std::int32_t>(order);
    stack[depth++] = {x, point[x]};
  }
}

void LINK_CUT_TREE::dfs2() {
  depth = 0;
  enter_chain(1, 1);
  while (depth != 0) {
    frame &current = stack[depth - 1];
    if (current.slot == 0) {
      --depth;
      continue;
    }
    std::int32_t x = current.vertex;
    std::int32_t y = to[current.slot];
    current.slot = next[current.slot];
    if (y != father[x] && y != son[x]) enter_chain(y, y);
  }
}

void LINK_CUT_TREE::solve() {
  std::fill(father, father + n + 1, 0);
  std::fill(son, son + n + 1, 0);
  std::fill(deep, deep + n + 1, 0);
  order = 0;
  dfs1();
  dfs2();
}
