// The decomposition in four linear passes. A depth-first walk follows one pointer after another
// through tables far larger than the caches, each step waiting for the last; in breadth-first
// order most passes know the vertices ahead, so their loads overlap.
#include "tree/link_cut_tree.h"

#include <initializer_list>

#include "graph/least_tree.h"

std::int32_t *father;
std::int32_t *deep;
std::int32_t *top;
std::int32_t *pos;
std::int32_t *leaf;
std::int64_t order;
LINK_CUT_TREE link_cut_tree;

void claim_decomposition(Arena &arena) {
  for (std::int32_t **table : {&father, &deep, &top, &pos, &leaf}) arena.take(*table, n + 1);
}

void LINK_CUT_TREE::claim(Arena &arena) {
  for (std::int32_t **table : {&son, &size, &queue}) arena.take(*table, n + 1);
  arena.take(first_neighbour, n + 2);
  arena.take(neighbour, 2 * n - 2);
}

namespace {

// How far ahead in breadth-first order the last two passes fetch a vertex's entries, and then
// its list, which needs the entry first.
constexpr std::int32_t entries_ahead = 16;
constexpr std::int32_t list_ahead = 8;

}  // namespace

void LINK_CUT_TREE::copy_lists() {
  std::int32_t count = 0;
  for (std::int32_t x = 1; x <= n; ++x) {
    first_neighbour[x] = count;
    for (std::int32_t e = point[x]; e != 0; e = next[e]) neighbour[count++] = to[e];
  }
  first_neighbour[n + 1] = count;
}

// In a tree, the only neighbour of a vertex that is not its child is its father.
void LINK_CUT_TREE::order_breadth_first() {
  father[1] = 0;
  deep[1] = 0;
  queue[0] = 1;
  std::int32_t queued = 1;
  for (std::int32_t head = 0; head < queued; ++head) {
    const std::int32_t x = queue[head];
    for (std::int32_t j = first_neighbour[x]; j < first_neighbour[x + 1]; ++j) {
      const std::int32_t y = neighbour[j];
      if (y == father[x]) continue;
      father[y] = x;
      deep[y] = deep[x] + 1;
      queue[queued++] = y;
    }
  }
}

void LINK_CUT_TREE::weigh() {
  for (std::int32_t i = static_cast<std::int32_t>(n) - 1; i >= 0; --i) {
    if (i >= entries_ahead) {
      __builtin_prefetch(&first_neighbour[queue[i - entries_ahead]]);
      __builtin_prefetch(&father[queue[i - entries_ahead]]);
    }
    if (i >= list_ahead) __builtin_prefetch(&neighbour[first_neighbour[queue[i - list_ahead]]]);
    const std::int32_t x = queue[i];
    std::int32_t total = 1, heavy = 0, heavy_size = 0;
    for (std::int32_t j = first_neighbour[x]; j < first_neighbour[x + 1]; ++j) {
      const std::int32_t y = neighbour[j];
      if (y == father[x]) continue;
      total += size[y];
      // Strictly larger: among equally large subtrees the child met first keeps the place.
      if (size[y] > heavy_size) {
        heavy = y;
        heavy_size = size[y];
      }
    }
    size[x] = total;
    son[x] = heavy;
  }
}

void LINK_CUT_TREE::lay_out() {
  pos[1] = 1;
  top[1] = 1;
  leaf[1] = 1;
  for (std::int32_t i = 0; i < n; ++i) {
    if (i + entries_ahead < n) {
      const std::int32_t ahead = queue[i + entries_ahead];
      __builtin_prefetch(&first_neighbour[ahead]);
      __builtin_prefetch(&son[ahead]);
      __builtin_prefetch(&father[ahead]);
    }
    if (i + list_ahead < n) {
      const std::int32_t ahead = queue[i + list_ahead];
      __builtin_prefetch(&neighbour[first_neighbour[ahead]]);
      __builtin_prefetch(&size[son[ahead]]);
    }
    const std::int32_t x = queue[i], heavy = son[x];
    std::int32_t next_position = pos[x] + 1;
    if (heavy != 0) {
      pos[heavy] = next_position;
      top[heavy] = top[x];
      leaf[next_position] = heavy;
      next_position += size[heavy];
    }
    for (std::int32_t j = first_neighbour[x]; j < first_neighbour[x + 1]; ++j) {
      const std::int32_t y = neighbour[j];
      if (y == father[x] || y == heavy) continue;
      pos[y] = next_position;
      top[y] = y;
      leaf[next_position] = y;
      next_position += size[y];
    }
  }
}

void LINK_CUT_TREE::solve() {
  copy_lists();
  order_breadth_first();
  weigh();
  lay_out();
  order = n;
}
