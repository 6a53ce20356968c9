// The operation loop: decides the regime, applies the batches of operations (segment/batches.h)
// and writes the result. The nodes of an operation are prefetched a few operations ahead, so
// that cache misses overlap.
#include "segment/path_operations.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "io/fail.h"
#include "io/number_io.h"
#include "io/trace.h"
#include "segment/batches.h"
#include "segment/chain_forest.h"
#include "segment/segment_tree.h"
#include "tree/link_cut_tree.h"

Regime regime_choice = Regime::decide;
Regime regime_taken = Regime::exact;

void claim_path_operations(Arena &arena) {
  claim_chain_steps(arena);
  claim_batches(arena);
  const std::size_t regime = arena.mark();
  segment_tree.claim(arena);
  arena.rewind(regime);
  chain_forest.claim(arena);
}

namespace {

constexpr int prefetch_distance = 4;  // operations between prefetching nodes and touching them

// Starts loading the first cache lines of a path: its ends, count and first dozen segments.
__attribute__((always_inline)) inline void fetch(const Path &path) {
  const char *bytes = reinterpret_cast<const char *>(&path);
  for (int line = 0; line < 4; ++line) __builtin_prefetch(bytes + 64 * line);
}

// Applies the t operations: apply(path, z) adds z along the path and returns its largest value
// (never below the sentinel); prefetch(path) is called a few operations before. A prefetching
// lambda must be forced inline, like the functions it calls: out of line, GCC finds it pure and
// drops the calls.
template <typename Prefetch, typename Apply>
void apply_operations(Prefetch prefetch, Apply apply) {
  std::int64_t &total = segment_tree.total;
  total = 0;
  BatchReader reader;
  for (std::int64_t done = 0; done < t; done += max_paths) {
    const Batch &batch = reader.next(done);
    // The batch was written on another core: its paths are fetched further ahead than the
    // nodes, which need them.
    for (int i = 0; i < 2 * prefetch_distance && i < batch.size; ++i) fetch(batch.paths[i]);
    for (int i = 0; i < prefetch_distance && i < batch.size; ++i) prefetch(batch.paths[i]);
    for (int i = 0; i < batch.size; ++i) {
      if (i + 2 * prefetch_distance < batch.size) fetch(batch.paths[i + 2 * prefetch_distance]);
      if (i + prefetch_distance < batch.size) prefetch(batch.paths[i + prefetch_distance]);
      const std::int64_t best = apply(batch.paths[i], batch.amounts[i]);
      // C++ % truncates toward zero, so a negative sum leaves a negative total, as intended.
      total = plus(total, best) % mod;
      if (trace != nullptr)
        trace_operation(done + i + 1, batch.ends[i][0], batch.ends[i][1], batch.amounts[i], best,
                        total);
    }
    reader.release();
  }
}

std::uint64_t magnitude(std::int64_t value) {
  const std::uint64_t bits = static_cast<std::uint64_t>(value);
  return value < 0 ? 0 - bits : bits;
}

// Whether no value can wrap, and then the sum of all |amounts|. Every value the solver forms is
// a vertex value plus some of the amounts (a node's maximum is one of them, a pending or held
// addition is a sum of amounts), so the largest |value| plus the sum of all |amounts|, B, bounds
// them all. With B < 2^61 nothing wraps, total + best stays far inside the limits, and the fast
// structure's unused leaves at -2^62 stay below every real value even with amounts added. The
// sum is formed in unsigned arithmetic and stops once past the limit, so it cannot wrap itself.
// The operations are read once for their amounts and then again (from a pipe, out of the bytes
// kept on the way). Input from a pipe whose operations pass the reader's kept_limit, or input
// that ends early (the second reading then refuses it), takes the exact regime.
std::optional<std::uint64_t> amounts_that_cannot_wrap() {
  constexpr std::uint64_t limit = std::uint64_t{1} << 61;
  std::uint64_t largest = 0, amounts = 0;
  for (std::int64_t i = 1; i <= n; ++i)
    if (magnitude(init[i]) > largest) largest = magnitude(init[i]);
  if (largest >= limit || !input.mark()) return std::nullopt;
  for (std::int64_t i = 0; i < t && largest + amounts < limit; ++i) {
    if (input.kept_enough()) {
      amounts = limit;  // too much to hold from a pipe: the exact regime streams it
      break;
    }
    std::int64_t x, y, z;
    if (!read(x) || !read(y) || !read(z))
      amounts = limit;
    else
      amounts += magnitude(z);
  }
  input.rewind();
  if (largest + amounts >= limit) return std::nullopt;
  return amounts;
}

}  // namespace

void SEGMENT_TREE::solve() {
  // A test that forces the fast regime vouches for its amounts itself.
  std::optional<std::uint64_t> amounts = std::numeric_limits<std::uint64_t>::max();
  if (regime_choice == Regime::decide) amounts = amounts_that_cannot_wrap();
  regime_taken = regime_choice != Regime::decide ? regime_choice
                 : amounts                       ? Regime::fast
                                                 : Regime::exact;
  std::int64_t largest;
  if (regime_taken == Regime::exact) {
    build(1, 1, static_cast<std::int32_t>(n));
    load_chain_steps(leaf_node);
    apply_operations(
        [this](const Path &path) __attribute__((always_inline)) { prefetch(path); },
        [this](const Path &path, std::int64_t z) {
          // The largest value of a node lying wholly inside a segment, or the sentinel.
          std::int64_t best = sentinel;
          modify_segments(1, 1, static_cast<std::int32_t>(n), path.segments, path.count, z, best);
          return best;
        });
    // A query over the whole range returns the root's value as it stands.
    largest = tree[1].val;
  } else {
    chain_forest.build();
    load_chain_steps(chain_forest.chain_of_position);
    apply_operations(
        [](const Path &path) __attribute__((always_inline)) {
          for (int i = 0; i < path.count; ++i) chain_forest.prefetch(path.segments[i]);
        },
        [&amounts](const Path &path, std::int64_t z) {
          // The bound holds for the amounts as first read: a file changed since could pass it.
          if (magnitude(z) > *amounts)
            fail_file(input.name(), "cannot be read again: it changed while it was being read");
          *amounts -= magnitude(z);
          std::int64_t best = sentinel;
          for (int i = 0; i < path.count; ++i)
            best = max(best, chain_forest.add(path.segments[i], z));
          return best;
        });
    largest = chain_forest.largest();
  }
  write(total);
  std::fputc('\n', output);
  write(largest);
}
