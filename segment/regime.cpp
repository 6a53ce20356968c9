// The regime decision and the restart; one pass over the vertex values, then O(1) per
// operation on top of the structure's own work.
#include "segment/regime.h"

#include <algorithm>

#include "io/number_io.h"
#include "io/test_seam.h"
#include "segment/chain_forest.h"
#include "segment/operation_loop.h"
#include "segment/segment_tree.h"
#include "segment/span_cuts.h"
#include "threads/plan.h"

namespace {

std::uint64_t magnitude(std::int64_t value) {
  const std::uint64_t bits = static_cast<std::uint64_t>(value);
  return value < 0 ? 0 - bits : bits;
}

// Every value the solver forms is a vertex value plus some of the amounts applied (a node's
// maximum is one of them, a pending or held addition is a sum of amounts), so the largest
// |value| plus the sum of the |amounts| so far bounds them all. Below ChainForest::bound nothing
// wraps and total + best stays far inside the limits. The sum is formed in unsigned arithmetic
// and stops growing once past the bound: each term is below 2^63 + 1, so it cannot wrap itself.
class WrapBound {
 public:
  WrapBound() {
    for (std::int64_t i = 1; i <= n; ++i)
      if (magnitude(init[i]) > sum) sum = magnitude(init[i]);
  }
  bool holds() const { return sum < limit; }
  // Counts one more amount; false once the bound no longer holds.
  bool admit(std::int64_t z) {
    sum += magnitude(z);
    return holds();
  }

 private:
  static constexpr std::uint64_t limit = ChainForest::bound;
  std::uint64_t sum = 0;
};

// Operations, and vertices, below which a solve's own threads do not pay.
constexpr std::int64_t enough = 1024;

// The spans the fast structure is cut into, the caller applying one and a thread each the
// others. Applying a span's pieces costs about what a climbing lane does, so the threads beside
// the reader divide evenly between spans and lanes: two spans from five threads on. Past five
// spans the time left lies in the phases before.
int spans_for(int threads) {
  if (t < enough || n < enough) return 1;
  return std::max(1, std::min((threads - 1) / 2, 5));
}

// The parts the segment tree is cut into, the caller applying one and a thread each the others:
// a power of two, as the subtrees at one depth come. A part's descents cost several times what
// climbing its operations does, so the parts take every thread but the reader's, which climbs
// then too. With two threads there is no reader: the caller reads and climbs besides applying a
// part (a solve of a million operations pinned to two processors took 1.21 s so, against 1.54 s
// with a reader and one part).
int parts_for(int threads) {
  if (t < enough || n < enough) return 1;
  const int appliers = threads == 2 ? 2 : threads - 1;
  int parts = 1;
  while (2 * parts <= SEGMENT_TREE::max_parts && 2 * parts <= appliers) parts *= 2;
  return parts;
}

}  // namespace

std::int64_t apply_in_regime() {
  const Regime forced = test_seam.forced_regime;
  WrapBound bound;
  // The fast regime needs values within the bound, and an input that can be read again from
  // the first operation should an amount pass it.
  const bool fast =
      forced == Regime::decide ? bound.holds() && input.mark() : forced == Regime::fast;
  std::int64_t traced = 0;
  const int threads = solve_threads();
  if (fast) {
    std::int32_t firsts[max_spans];
    chain_forest.build(firsts, cut_spans(spans_for(threads), firsts), threads);
    load_chain_steps(chain_forest.node_of_position(), threads);
    // A test that forces the fast regime vouches for its amounts itself.
    traced = apply_operations(
        chain_forest, [&](std::int64_t z) { return forced == Regime::fast || bound.admit(z); }, 0,
        threads);
    if (traced == t) {
      test_seam.regime_taken = Regime::fast;
      return chain_forest.largest();
    }
    input.rewind();
  }
  // The parts read whole paths, so the climb need not note where spans begin.
  mark_spans(nullptr, 0);
  segment_tree.build(parts_for(threads), threads);
  load_chain_steps(segment_tree.node_of_position(), threads);
  apply_operations(
      segment_tree, [](std::int64_t) { return true; }, traced, threads);
  test_seam.regime_taken = Regime::exact;
  return segment_tree.largest();
}
