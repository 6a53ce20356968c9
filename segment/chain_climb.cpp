// Path-to-segments conversion: a linear pass to build the records, then O(log n) steps per path.
#include "segment/chain_climb.h"

#include <cassert>

#include "tree/link_cut_tree.h"

ChainStep *chain_step;

void claim_chain_steps(Arena &arena) { arena.take(chain_step, n + 1); }

void load_chain_steps(const std::int32_t *node_of_position) {
  for (std::int32_t p = 1; p <= n; ++p) {
    const std::int32_t chain_top = top[leaf[p]];
    chain_step[p] = {pos[chain_top], deep[chain_top], pos[father[chain_top]], node_of_position[p],
                     node_of_position[pos[chain_top]]};
  }
}

namespace {

// Each side's segments come out in falling order; a short insertion sort merges them.
void sort_segments(Path &path) {
  for (int i = 1; i < path.count; ++i) {
    const Segment moving = path.segments[i];
    int j = i;
    for (; j > 0 && path.segments[j - 1].first > moving.first; --j)
      path.segments[j] = path.segments[j - 1];
    path.segments[j] = moving;
  }
}

}  // namespace

void climb(Path *paths, int count) {
  int climbing[max_paths];
  for (int i = 0; i < count; ++i) {
    paths[i].count = 0;
    climbing[i] = i;
  }
  while (count != 0) {
    int still = 0;
    for (int i = 0; i < count; ++i) {
      Path &path = paths[climbing[i]];
      const ChainStep &at_x = chain_step[path.x], &at_y = chain_step[path.y];
      assert(path.count < max_segments);
      if (at_x.top == at_y.top) {
        // On one chain the deeper vertex has the larger position.
        path.segments[path.count++] = path.x < path.y
                                          ? Segment{path.x, path.y, at_x.node, at_y.node, at_x.top}
                                          : Segment{path.y, path.x, at_y.node, at_x.node, at_x.top};
        sort_segments(path);
        continue;
      }
      bool x_climbs = at_x.top_depth > at_y.top_depth;
      std::int32_t &end = x_climbs ? path.x : path.y;
      const ChainStep &chain = x_climbs ? at_x : at_y;
      path.segments[path.count++] = {chain.top, end, chain.top_node, chain.node, chain.top};
      end = chain.up;
      __builtin_prefetch(&chain_step[end]);
      climbing[still++] = climbing[i];
    }
    count = still;
  }
}
