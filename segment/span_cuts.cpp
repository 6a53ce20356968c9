// The work model and the cuts; about a hundred thousand chain steps, however large the tree.
//
// A span pays for each piece of a segment in it, and for each end of a segment that lies inside
// its chain, one block pass per level of the chain's tree. The end at a chain's top costs no
// pass (a climb starts there), and neither do the ends that a cut makes, for a span holds each
// cut chain as a chain of its own. So work sits where segments end: on a tree of nested chains,
// at the few vertices that subtrees hang from, which equal cuts leave all in the first span.
#include "segment/span_cuts.h"

#include <algorithm>
#include <vector>

#include "instance/instance.h"
#include "segment/chain_climb.h"
#include "segment/chain_forest.h"
#include "tree/link_cut_tree.h"

namespace {

constexpr int sample_groups = 32;
constexpr int group = 64;    // paths climbed in lockstep, so that their reads overlap
constexpr int bin_bits = 8;  // work is summed over bins of 256 positions

// The block passes of an end `offset` positions below its chain's top: the values' block and
// one per level above them that a chain reaching that far has.
int passes(std::int32_t offset) {
  int count = 1;
  for (std::int32_t length = offset + 1; length > ChainForest::fan; length >>= ChainForest::log_fan)
    ++count;
  return count;
}

// The same vertices on every run, so that a solve's cuts, and its timings, repeat.
class Vertices {
 public:
  std::int32_t next() {
    state += 0x9E3779B97F4A7C15u;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return static_cast<std::int32_t>(1 + (z ^ (z >> 31)) % static_cast<std::uint64_t>(n));
  }

 private:
  std::uint64_t state = 0;
};

// The work of random paths by bin of positions.
std::vector<double> sampled_work() {
  std::vector<double> work(static_cast<std::size_t>((n >> bin_bits) + 1), 0.0);
  auto add = [&](std::int32_t at, int units) {
    work[static_cast<std::size_t>(at >> bin_bits)] += units;
  };
  // A segment from position a to b on the chain whose top is at position first.
  auto note = [&](std::int32_t first, std::int32_t a, std::int32_t b) {
    add(a, 1 + (a != first ? passes(b - first) : 0));
    add(b, passes(b - first));
  };
  Vertices vertices;
  for (int round = 0; round < sample_groups; ++round) {
    std::int32_t x[group], y[group];
    int climbing[group];
    for (int i = 0; i < group; ++i) {
      x[i] = vertices.next();
      y[i] = vertices.next();
      climbing[i] = i;
    }
    // As the climb does: the side whose chain top comes later climbs.
    for (int count = group; count != 0;) {
      int still = 0;
      for (int k = 0; k < count; ++k) {
        const int i = climbing[k];
        const std::int32_t top_x = top[x[i]], top_y = top[y[i]];
        if (top_x == top_y) {
          note(pos[top_x], std::min(pos[x[i]], pos[y[i]]), std::max(pos[x[i]], pos[y[i]]));
          continue;
        }
        const bool x_climbs = pos[top_x] > pos[top_y];
        std::int32_t &end = x_climbs ? x[i] : y[i];
        const std::int32_t chain_top = x_climbs ? top_x : top_y;
        note(pos[chain_top], pos[chain_top], pos[end]);
        end = father[chain_top];
        __builtin_prefetch(&top[end]);
        __builtin_prefetch(&pos[end]);
        climbing[still++] = i;
      }
      count = still;
    }
  }
  return work;
}

}  // namespace

int cut_spans(int wanted, std::int32_t *firsts) {
  const int spans =
      static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>({wanted, max_spans, n})));
  firsts[0] = 1;
  if (spans == 1) return 1;
  const std::vector<double> work = sampled_work();
  double total = 0;
  for (const double units : work) total += units;
  // Each cut falls at the start of the bin after the one where its share of the work is
  // reached, and leaves every span at least one position.
  double done = 0;
  int span = 1;
  for (std::size_t bin = 0; span < spans; ++bin) {
    done += bin < work.size() ? work[bin] : total;
    for (; span < spans && done >= total * span / spans; ++span) {
      const std::int64_t at = static_cast<std::int64_t>(bin + 1) << bin_bits;
      firsts[span] = static_cast<std::int32_t>(std::min<std::int64_t>(
          std::max<std::int64_t>(at, firsts[span - 1] + 1), n + 1 - (spans - span)));
    }
  }
  return spans;
}
