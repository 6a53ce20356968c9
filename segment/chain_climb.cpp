// Path-to-segments conversion: a linear pass to build the records, then O(log n) steps per path.
#include "segment/chain_climb.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "threads/start.h"
#include "tree/link_cut_tree.h"

ChainStep *chain_step;

void claim_chain_steps(Arena &arena) { arena.take(chain_step, n + 1); }

void load_chain_steps(const std::int32_t *node_of_position, int threads) {
  // The reads are random, so threads overlap them: on a bushy tree of a million vertices eight
  // take about a sixth of the time one does.
  const std::int64_t workers =
      std::max<std::int64_t>(1, std::min<std::int64_t>({threads, 8, n / 4096}));
  run_in_parallel(static_cast<int>(workers), [&](int worker) {
    const auto from = static_cast<std::int32_t>(1 + n * worker / workers);
    const auto until = static_cast<std::int32_t>(1 + n * (worker + 1) / workers);
    for (std::int32_t p = from; p < until; ++p) {
      const std::int32_t chain_top = top[leaf[p]];
      chain_step[p] = {pos[chain_top], pos[father[chain_top]], node_of_position[p],
                       node_of_position[pos[chain_top]]};
    }
  });
}

namespace {

// The spans' first positions, as mark_spans() was last given them.
std::int32_t marked_firsts[max_spans];
int marked_spans = 0;

// Lays out the segments of a path once its ends meet on one chain, whose segment `common` lies
// below every other in position. Each side's segments came out in falling order, because the
// chain a side climbs to lies before the subtree it leaves: the y side's are at the front of
// the path, the x side's at the back, so a merge sorts them.
void lay_out_segments(Path &path, int y_count, int x_count, const Segment &common) {
  Segment sorted[max_segments];
  sorted[0] = common;
  int count = 1;
  int y = y_count - 1, x = max_segments - x_count;
  while (y >= 0 && x < max_segments)
    sorted[count++] =
        path.segments[y].first < path.segments[x].first ? path.segments[y--] : path.segments[x++];
  while (y >= 0) sorted[count++] = path.segments[y--];
  while (x < max_segments) sorted[count++] = path.segments[x++];
  std::memcpy(path.segments, sorted, sizeof(Segment) * static_cast<std::size_t>(count));
  path.count = count;
  // Each span's first segment is the first to reach its first position.
  int at = 0;
  for (int span = 0; span < marked_spans; ++span) {
    while (at < count && sorted[at].last < marked_firsts[span]) ++at;
    path.span_start[span] = static_cast<std::uint8_t>(at);
  }
}

}  // namespace

void mark_spans(const std::int32_t *span_firsts, int spans) {
  std::copy(span_firsts, span_firsts + spans, marked_firsts);
  marked_spans = spans;
}

void climb(Path *paths, int count) {
  int climbing[max_paths];
  int sides[max_paths][2];  // segments found on the y and the x side
  for (int i = 0; i < count; ++i) {
    sides[i][0] = sides[i][1] = 0;
    climbing[i] = i;
  }
  while (count != 0) {
    int still = 0;
    for (int i = 0; i < count; ++i) {
      const int number = climbing[i];
      Path &path = paths[number];
      int *found = sides[number];
      const ChainStep &at_x = chain_step[path.x], &at_y = chain_step[path.y];
      assert(found[0] + found[1] < max_segments - 1);  // room for one more and the common one
      if (at_x.top == at_y.top) {
        // On one chain the deeper vertex has the larger position.
        lay_out_segments(path, found[0], found[1],
                         path.x < path.y ? Segment{path.x, path.y, at_x.node, at_y.node, at_x.top}
                                         : Segment{path.y, path.x, at_y.node, at_x.node, at_x.top});
        continue;
      }
      const bool x_climbs = at_x.top > at_y.top;
      std::int32_t &end = x_climbs ? path.x : path.y;
      const ChainStep &chain = x_climbs ? at_x : at_y;
      const int slot = x_climbs ? max_segments - 1 - found[1]++ : found[0]++;
      path.segments[slot] = {chain.top, end, chain.top_node, chain.node, chain.top};
      end = chain.up;
      __builtin_prefetch(&chain_step[end]);
      climbing[still++] = number;
    }
    count = still;
  }
}
