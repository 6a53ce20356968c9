// The decomposition in a few linear passes. A depth-first walk follows one pointer after another
// through tables far larger than the caches, each step waiting for the last; in breadth-first
// order most passes know the vertices ahead, so their loads overlap, and the runs of a long path
// are walked many at once.
#include "tree/link_cut_tree.h"

#include <initializer_list>
#include <utility>

#include "graph/least_tree.h"
#include "tree/interleaved_walks.h"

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
  for (std::int32_t **table : {&queue, &link_of, &junction_queue}) arena.take(*table, n + 1);
  arena.take(first_neighbour, n + 2);
  arena.take(neighbour, 2 * n - 2);
  const std::size_t runs = arena.mark();
  for (std::int32_t **table : {&run_end, &run_length, &run_start}) arena.take(*table, 2 * n - 2);
  arena.rewind(runs);
  arena.take(vertex, n + 2);
}

namespace {

// How far ahead in breadth-first order the last two passes fetch a vertex's entries, and then
// its list, which needs the entry first.
constexpr std::int32_t entries_ahead = 16;
constexpr std::int32_t list_ahead = 8;
// And how far ahead they fetch the entries of its neighbours, which need the list first.
constexpr std::int32_t neighbours_ahead = 4;

constexpr std::int32_t junction_mark = -1;  // no xor of two vertex numbers, which lie below 2^20
constexpr std::int32_t no_place = -1;

// About one degree-2 vertex in 32 is a junction, so that runs stay short on any path; a hash, so
// that no numbering of the path lines the sample up at one end.
bool sampled(std::int32_t x) { return static_cast<std::uint32_t>(x) * 2654435761u >> 27 == 0; }

}  // namespace

void LINK_CUT_TREE::prefetch_neighbours(std::int32_t x,
                                        std::initializer_list<std::int32_t *> tables) const {
  for (std::int32_t j = first_neighbour[x]; j < first_neighbour[x + 1]; ++j)
    for (std::int32_t *table : tables) __builtin_prefetch(&table[neighbour[j]], 1);
}

void LINK_CUT_TREE::copy_lists() {
  std::int32_t count = 0, links = 0;
  for (std::int32_t x = 1; x <= n; ++x) {
    // A list's slots lie anywhere: the first two slots of lists ahead are fetched early.
    if (x + entries_ahead <= n) {
      const std::int32_t e = point[x + entries_ahead];
      __builtin_prefetch(&next[e]);
      __builtin_prefetch(&to[e]);
    }
    if (x + list_ahead <= n) {
      const std::int32_t e = next[point[x + list_ahead]];
      __builtin_prefetch(&next[e]);
      __builtin_prefetch(&to[e]);
    }
    first_neighbour[x] = count;
    for (std::int32_t e = point[x]; e != 0; e = next[e]) neighbour[count++] = to[e];
    const bool link = count - first_neighbour[x] == 2 && x != 1 && !sampled(x);
    link_of[x] = link ? neighbour[count - 1] ^ neighbour[count - 2] : junction_mark;
    links += link;
  }
  first_neighbour[n + 1] = count;
  // Walking pays where runs are long; on a bushy tree the breadth-first pass overlaps its loads.
  walking = links > n / 2;
  if (!walking)
    for (std::int32_t x = 1; x <= n; ++x) link_of[x] = junction_mark;
}

void LINK_CUT_TREE::walk_runs() {
  struct Walk {
    std::int32_t slot, previous, current, length;
  };
  std::int32_t x = 0, slot = 0, slot_end = 0;  // the junction whose slots start walks
  walk_interleaved<Walk>(
      [&](Walk &walk) {
        while (slot == slot_end) {
          do
            if (++x > n) return false;
          while (link_of[x] != junction_mark);
          slot = first_neighbour[x];
          slot_end = first_neighbour[x + 1];
        }
        walk = {slot, x, neighbour[slot], 0};
        ++slot;
        __builtin_prefetch(&link_of[walk.current]);
        return true;
      },
      [&](Walk &walk) {
        const std::int32_t link = link_of[walk.current];
        if (link == junction_mark) {
          run_end[walk.slot] = walk.current;
          run_length[walk.slot] = walk.length;
          return false;
        }
        walk.previous = std::exchange(walk.current, link ^ walk.previous);
        ++walk.length;
        __builtin_prefetch(&link_of[walk.current]);
        return true;
      });
}

// In a tree, the only neighbour of a vertex that is not its child is its father.
void LINK_CUT_TREE::order_breadth_first() {
  father[1] = 0;
  deep[1] = 0;
  junction_queue[0] = 1;
  std::int32_t queued = 1, placed = 0;
  for (std::int32_t head = 0; head < queued; ++head) {
    if (head + entries_ahead < queued) {
      const std::int32_t ahead = junction_queue[head + entries_ahead];
      __builtin_prefetch(&first_neighbour[ahead]);
      __builtin_prefetch(&father[ahead]);
      __builtin_prefetch(&deep[ahead]);
    }
    if (head + list_ahead < queued) {
      const std::int32_t first = first_neighbour[junction_queue[head + list_ahead]];
      __builtin_prefetch(&neighbour[first]);
      if (walking)
        for (const std::int32_t *table : {run_end, run_length, run_start})
          __builtin_prefetch(&table[first]);
    }
    if (!walking && head + neighbours_ahead < queued)
      prefetch_neighbours(junction_queue[head + neighbours_ahead], {father, deep});
    const std::int32_t x = junction_queue[head];
    queue[placed++] = x;
    for (std::int32_t j = first_neighbour[x]; j < first_neighbour[x + 1]; ++j) {
      const std::int32_t below = walking ? run_end[j] : neighbour[j];
      const std::int32_t links = walking ? run_length[j] : 0;
      const bool down = below != father[x];
      if (walking) run_start[j] = down && links > 0 ? placed : no_place;
      if (!down) continue;
      // Below a run, the junction above stands in for the father until place_links().
      father[below] = x;
      deep[below] = deep[x] + links + 1;
      junction_queue[queued++] = below;
      placed += links;
    }
  }
  junction_count = queued;
}

void LINK_CUT_TREE::place_links() {
  struct Walk {
    std::int32_t previous, current, depth, left, place;
  };
  std::int32_t head = 0, x = 0, slot = 0, slot_end = 0;  // the junction whose runs are placed
  walk_interleaved<Walk>(
      [&](Walk &walk) {
        for (;; ++slot) {
          while (slot == slot_end) {
            if (head == junction_count) return false;
            x = junction_queue[head++];
            slot = first_neighbour[x];
            slot_end = first_neighbour[x + 1];
          }
          if (run_start[slot] != no_place) break;
        }
        walk = {x, neighbour[slot], deep[x] + 1, run_length[slot], run_start[slot]};
        ++slot;
        __builtin_prefetch(&link_of[walk.current]);
        return true;
      },
      [&](Walk &walk) {
        const std::int32_t v = walk.current;
        father[v] = walk.previous;
        deep[v] = walk.depth;
        queue[walk.place] = v;
        if (--walk.left == 0) {
          father[link_of[v] ^ walk.previous] = v;  // the junction below the run
          return false;
        }
        walk.current = link_of[v] ^ walk.previous;
        walk.previous = v;
        ++walk.depth;
        ++walk.place;
        __builtin_prefetch(&link_of[walk.current]);
        __builtin_prefetch(&father[walk.current], 1);
        __builtin_prefetch(&deep[walk.current], 1);
        return true;
      });
}

void LINK_CUT_TREE::gather() {
  for (std::int32_t x = 1; x <= n; ++x) vertex[x] = {first_neighbour[x], father[x], 0, 0, 0, 0};
  vertex[n + 1].first_neighbour = first_neighbour[n + 1];
}

void LINK_CUT_TREE::prefetch_vertex(std::int32_t x) const {
  __builtin_prefetch(&vertex[x], 1);
  __builtin_prefetch(&vertex[x + 1]);
}

void LINK_CUT_TREE::prefetch_list(std::int32_t x) const {
  __builtin_prefetch(&neighbour[vertex[x].first_neighbour]);
}

void LINK_CUT_TREE::prefetch_neighbour_records(std::int32_t x) const {
  for (std::int32_t j = vertex[x].first_neighbour; j < vertex[x + 1].first_neighbour; ++j)
    __builtin_prefetch(&vertex[neighbour[j]], 1);
}

void LINK_CUT_TREE::weigh() {
  for (std::int32_t i = static_cast<std::int32_t>(n) - 1; i >= 0; --i) {
    if (i >= entries_ahead) prefetch_vertex(queue[i - entries_ahead]);
    if (i >= list_ahead) prefetch_list(queue[i - list_ahead]);
    if (i >= neighbours_ahead) prefetch_neighbour_records(queue[i - neighbours_ahead]);
    const std::int32_t x = queue[i];
    Vertex &here = vertex[x];
    std::int32_t total = 1, heavy = 0, heavy_size = 0;
    for (std::int32_t j = here.first_neighbour; j < vertex[x + 1].first_neighbour; ++j) {
      const std::int32_t y = neighbour[j];
      if (y == here.father) continue;
      const std::int32_t size = vertex[y].size;
      total += size;
      // Strictly larger: among equally large subtrees the child met first keeps the place.
      if (size > heavy_size) {
        heavy = y;
        heavy_size = size;
      }
    }
    here.size = total;
    here.son = heavy;
  }
}

void LINK_CUT_TREE::lay_out() {
  vertex[1].pos = 1;
  vertex[1].top = 1;
  leaf[1] = 1;
  for (std::int32_t i = 0; i < n; ++i) {
    if (i + entries_ahead < n) prefetch_vertex(queue[i + entries_ahead]);
    if (i + list_ahead < n) prefetch_list(queue[i + list_ahead]);
    if (i + neighbours_ahead < n) prefetch_neighbour_records(queue[i + neighbours_ahead]);
    const std::int32_t x = queue[i];
    const Vertex &here = vertex[x];
    std::int32_t next_position = here.pos + 1;
    if (here.son != 0) {
      Vertex &heavy = vertex[here.son];
      heavy.pos = next_position;
      heavy.top = here.top;
      leaf[next_position] = here.son;
      next_position += heavy.size;
    }
    for (std::int32_t j = here.first_neighbour; j < vertex[x + 1].first_neighbour; ++j) {
      const std::int32_t y = neighbour[j];
      if (y == here.father || y == here.son) continue;
      Vertex &light = vertex[y];
      light.pos = next_position;
      light.top = y;
      leaf[next_position] = y;
      next_position += light.size;
    }
  }
  for (std::int32_t x = 1; x <= n; ++x) {
    pos[x] = vertex[x].pos;
    top[x] = vertex[x].top;
  }
}

void LINK_CUT_TREE::solve() {
  copy_lists();
  if (walking) walk_runs();
  order_breadth_first();
  if (walking) place_links();
  gather();
  weigh();
  lay_out();
  order = n;
}
