// Each chain's values in place by position, its levels one after another; an addition climbs
// from the blocks of its ends to the chain's root block.
#include "segment/chain_forest.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "instance/instance.h"
#include "segment/segment_tree.h"
#include "threads/start.h"
#include "tree/link_cut_tree.h"

ChainForest chain_forest;

namespace {

constexpr int fan = ChainForest::fan, log_fan = ChainForest::log_fan;
constexpr std::int64_t below_all = ChainForest::below_all;

#if defined(__x86_64__)
// Asked from a static initializer, so the processor's features are looked up here first.
const bool has_avx2 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();
#else
const bool has_avx2 = false;
#endif

// The position after the chain that starts at `first`: the next that holds its own top, or
// the span's end.
std::int32_t chain_end(std::int32_t first, std::int32_t span_end) {
  std::int32_t end = first + 1;
  while (end < span_end && top[leaf[end]] != leaf[end]) ++end;
  return end;
}

struct Pass {
  std::int64_t in_range, block;  // the largest value in the pass's range and in its whole block
};

// Four entries at once, as one vector register holds them with AVX2.
using lanes = std::int64_t __attribute__((vector_size(32)));
constexpr int width = 4;

// Helpers take and give lanes by reference: passed by value, they would cross function
// boundaries in a way that depends on whether AVX is on.
void load(lanes &loaded, const std::int64_t *entries) {
  std::memcpy(&loaded, entries, sizeof loaded);
}

void store(std::int64_t *entries, const lanes &stored) {
  std::memcpy(entries, &stored, sizeof stored);
}

void raise_to(lanes &best, const lanes &candidate) { best = best > candidate ? best : candidate; }

std::int64_t largest_lane(const lanes &a) { return max(max(a[0], a[1]), max(a[2], a[3])); }

// Adds z to the entries from `from` to `to` of one block (none if to < from) and finds the
// largest in that range and over the block's first `count`. Every entry of the block is
// rewritten, those outside the range unchanged, so that the pass has no branch; past the chain
// they are other chains' entries or padding.
template <bool with_additions>
__attribute__((always_inline)) inline Pass pass(std::int64_t *maxima, std::int64_t *additions,
                                                std::int32_t count, std::int32_t from,
                                                std::int32_t to, std::int64_t z) {
  const lanes none = lanes{} + below_all;
  lanes in_range = none, block = none;
  for (int k = 0; k < fan; k += width) {
    const lanes index = lanes{0, 1, 2, 3} + k;
    const lanes in = (index >= from) & (index <= to);
    const lanes held = in & z;
    lanes value, addition;
    load(value, maxima + k);
    value += held;
    store(maxima + k, value);
    if (with_additions) {
      load(addition, additions + k);
      store(additions + k, addition + held);
    }
    raise_to(in_range, in ? value : none);
    raise_to(block, index < count ? value : none);
  }
  return {largest_lane(in_range), largest_lane(block)};
}

// Adds z to the entries from `from` to `to` (none if to < from) of a root block, whose maximum
// nobody keeps, and returns their largest.
template <bool with_additions>
__attribute__((always_inline)) inline std::int64_t add_to_range(std::int64_t *maxima,
                                                                std::int64_t *additions,
                                                                std::int32_t from, std::int32_t to,
                                                                std::int64_t z) {
  std::int64_t best = below_all;
  for (std::int32_t i = from; i <= to; ++i) {
    maxima[i] += z;
    if (with_additions) additions[i] += z;
    best = max(best, maxima[i]);
  }
  return best;
}

// An addition on its way up a chain, at one level: the entries lo and hi hold the segment's
// ends, from..to is what still gets z at this level, and each side's best so far is relative to
// the additions that lo's and hi's ancestors hold.
struct Climb {
  std::int64_t *maxima, *additions;
  std::int32_t length, lo, hi, from, to;
  std::int64_t best_lo, best_hi;
};

// Passes over the blocks of lo and hi, sets their entries one level up, and moves there.
template <bool with_additions>
__attribute__((always_inline)) inline void step_up(Climb &at, std::int64_t *parent_maxima,
                                                   std::int64_t *parent_additions, std::int64_t z) {
  auto one_block = [&](std::int32_t block, std::int32_t from_entry, std::int32_t to_entry) {
    const std::int32_t first = block << log_fan;
    const Pass found =
        pass<with_additions>(at.maxima + first, with_additions ? at.additions + first : nullptr,
                             at.length - first, from_entry - first, to_entry - first, z);
    parent_maxima[block] = found.block + parent_additions[block];
    return found.in_range;
  };
  // A block the range covers from its start to its end, or to the level's end, is left alone:
  // its entry one level up takes z instead. A climbing segment thus passes over one block per
  // level.
  const std::int32_t block_lo = at.lo >> log_fan, block_hi = at.hi >> log_fan;
  const std::int32_t lo_start = block_lo << log_fan, hi_start = block_hi << log_fan;
  const std::int32_t hi_end = std::min(hi_start + fan, at.length) - 1;
  if (block_lo == block_hi) {
    if (at.from == lo_start && at.to == hi_end) {
      at.from = at.to = block_lo;
    } else {
      const std::int64_t in_block = one_block(block_lo, at.from, at.to);
      at.best_lo = at.best_hi = max(max(at.best_lo, at.best_hi), in_block);
      at.from = 1;
      at.to = 0;
    }
  } else {
    if (at.from == lo_start) {
      at.from = block_lo;
    } else {
      at.best_lo = max(at.best_lo, one_block(block_lo, at.from, lo_start + fan - 1));
      at.from = block_lo + 1;
    }
    if (at.to == hi_end) {
      at.to = block_hi;
    } else {
      at.best_hi = max(at.best_hi, one_block(block_hi, hi_start, at.to));
      at.to = block_hi - 1;
    }
  }
  at.best_lo += parent_additions[block_lo];
  at.best_hi += parent_additions[block_hi];
  at.maxima = parent_maxima;
  at.additions = parent_additions;
  at.length = (at.length + fan - 1) >> log_fan;
  at.lo = block_lo;
  at.hi = block_hi;
}

}  // namespace

// A chain of L > fan positions has fewer than L / (fan - 1) + max_levels entries above its
// values, and a span of L positions holds at most L / (fan + 1) such chains; each span pads its
// tables with a block.
namespace {

std::int64_t chains_within(std::int64_t length) { return length / (fan + 1); }

std::int64_t entries_within(std::int64_t length) {
  return length / (fan - 1) + 1 + ChainForest::max_levels * chains_within(length) + fan;
}

}  // namespace

// The spans' bounds summed stay within these, whatever the spans.
void ChainForest::claim(Arena &arena) {
  const std::int64_t long_chains = chains_within(n) + max_spans;
  const std::int64_t entries = entries_within(n) + (max_levels + fan + 1) * max_spans;
  arena.take(chain_of_position, n + 1);
  arena.take(value_pool, n + max_spans * fan);
  arena.take(maxima_pool, entries);
  arena.take(additions_pool, entries);
  arena.take(chain_pool, long_chains);
}

// Each span's tables start where the bounds of the spans before it end, so that the spans can
// be built at once.
void ChainForest::build(const std::int32_t *firsts, int count, int threads) {
  assert(1 <= count && count <= max_spans && firsts[0] == 1);
  spans_built = count;
  std::int64_t *values = value_pool;
  std::int64_t entries = 0, long_chains = 0;
  for (int number = 0; number < spans_built; ++number) {
    Span &span = spans[number];
    span.number = number;
    span.first = firsts[number];
    span.end = number + 1 < count ? firsts[number + 1] : static_cast<std::int32_t>(n + 1);
    assert(span.first < span.end);
    span.values = values;
    span.maxima = maxima_pool + entries;
    span.additions = additions_pool + entries;
    span.chains = chain_pool + long_chains;
    const std::int32_t length = span.end - span.first;
    values += length + fan;
    entries += entries_within(length);
    long_chains += chains_within(length);
  }
  mark_spans(firsts, spans_built);
  const int workers = std::min(threads, spans_built);
  run_in_parallel(workers, [&](int worker) {
    for (int number = worker; number < spans_built; number += workers)
      spans[number].build(chain_of_position);
  });
}

void ChainForest::Span::build(std::int32_t *chain_of_position) {
  chain_count = 0;
  std::int32_t used = 0;
  for (std::int32_t p = first; p < end; ++p) values[p - first] = init[leaf[p]];
  for (std::int32_t i = end - first; i < end - first + fan; ++i) values[i] = below_all;
  for (std::int32_t chain_first = first, chain_stop; chain_first < end; chain_first = chain_stop) {
    chain_stop = chain_end(chain_first, end);
    const std::int32_t length = chain_stop - chain_first;
    if (length <= fan) {
      for (std::int32_t p = chain_first; p < chain_stop; ++p) chain_of_position[p] = -1;
      continue;
    }
    Chain &chain = chains[chain_count];
    chain.top = chain_first - first;
    chain.length = length;
    chain.levels = 0;
    const std::int64_t *below = values + chain.top;
    for (std::int32_t count = length; count > fan; count = (count + fan - 1) >> log_fan) {
      chain.start[chain.levels++] = used;
      for (std::int32_t i = 0; i < count; ++i) {
        std::int64_t &entry = maxima[used + (i >> log_fan)];
        entry = (i & (fan - 1)) == 0 ? below[i] : max(entry, below[i]);
        additions[used + (i >> log_fan)] = 0;
      }
      below = maxima + used;
      used += (count + fan - 1) >> log_fan;
    }
    for (std::int32_t p = chain_first; p < chain_stop; ++p) chain_of_position[p] = chain_count;
    ++chain_count;
  }
  for (std::int32_t i = used; i < used + fan; ++i) maxima[i] = additions[i] = 0;
  assert(used + fan <= entries_within(end - first) && chain_count <= chains_within(end - first));
  first_node = chain_of_position[first];
}

__attribute__((always_inline)) inline std::int64_t ChainForest::Span::add_here(const Piece &piece,
                                                                               std::int64_t z) {
  if (piece.chain < 0) return add_to_range<false>(values, nullptr, piece.first, piece.last, z);
  const Chain &chain = chains[piece.chain];
  const std::int32_t lo = piece.first - chain.top, hi = piece.last - chain.top;
  assert(0 <= lo && lo <= hi && hi < chain.length && chain.top == piece.top);
  Climb at{values + chain.top, nullptr, chain.length, lo, hi, lo, hi, below_all, below_all};
  step_up<false>(at, maxima + chain.start[0], additions + chain.start[0], z);
  for (int level = 1; level < chain.levels; ++level)
    step_up<true>(at, maxima + chain.start[level], additions + chain.start[level], z);
  return max(max(at.best_lo, at.best_hi),
             add_to_range<true>(at.maxima, at.additions, at.from, at.to, z));
}

std::int64_t ChainForest::Span::add_avx2(const Piece &piece, std::int64_t z) {
  return add_here(piece, z);
}

std::int64_t ChainForest::Span::add_plain(const Piece &piece, std::int64_t z) {
  return add_here(piece, z);
}

std::int64_t ChainForest::Span::add(const Piece &piece, std::int64_t z) {
  return has_avx2 ? add_avx2(piece, z) : add_plain(piece, z);
}

void ChainForest::lay_out_pieces(Batch &batch) const {
  int count = 0;
  for (int number = 0; number < spans_built; ++number) {
    const Span &span = spans[number];
    batch.span_pieces[number] = count;
    for (int i = 0; i < batch.size; ++i) {
      const Path &path = batch.paths[i];
      // The segments are sorted by position.
      for (int k = path.span_start[number]; k < path.count && path.segments[k].first < span.end;
           ++k)
        if (path.segments[k].last >= span.first) {
          batch.pieces[count] = span.piece(path.segments[k]);
          batch.operation_of[count++] = static_cast<std::uint16_t>(i);
        }
    }
  }
  batch.span_pieces[spans_built] = count;
  assert(count <= Batch::max_pieces);
}

// The pieces were written on another core: their lines are fetched further ahead than the
// entries they will touch.
void ChainForest::apply_batch(int number, Batch &batch) {
  constexpr int ahead = 8;  // pieces between prefetching entries and touching them
  constexpr int per_line = 64 / sizeof(Piece);
  Span &span = spans[number];
  std::int64_t *best = batch.best[number];
  const int admitted = batch.admitted;
  std::fill(best, best + admitted, sentinel);
  const Piece *const pieces = batch.pieces;
  const int first = batch.span_pieces[number], end = batch.span_pieces[number + 1];
  for (int k = first; k < end && k < first + 4 * ahead; k += per_line)
    __builtin_prefetch(&pieces[k]);
  for (int k = first; k < end && k < first + ahead; ++k) span.prefetch(pieces[k]);
  for (int k = first; k < end; ++k) {
    const int i = batch.operation_of[k];
    if (i >= admitted) break;
    if (k + 4 * ahead < end && k % per_line == 0) __builtin_prefetch(&pieces[k + 4 * ahead]);
    if (k + ahead < end) span.prefetch(pieces[k + ahead]);
    best[i] = max(best[i], span.add(pieces[k], batch.amounts[i]));
  }
}

std::int64_t ChainForest::Span::largest(const std::int32_t *chain_of_position) const {
  std::int64_t best = below_all;
  for (std::int32_t p = first; p < end; ++p)
    if (chain_of_position[p] < 0) best = max(best, values[p - first]);
  for (std::int32_t c = 0; c < chain_count; ++c) {
    const Chain &chain = chains[c];
    std::int32_t count = chain.length;
    for (int level = 0; level < chain.levels; ++level) count = (count + fan - 1) >> log_fan;
    const std::int64_t *root = maxima + chain.start[chain.levels - 1];
    for (std::int32_t i = 0; i < count; ++i) best = max(best, root[i]);
  }
  return best;
}

std::int64_t ChainForest::largest() const {
  std::int64_t best = below_all;
  for (int number = 0; number < spans_built; ++number)
    best = max(best, spans[number].largest(chain_of_position));
  return best;
}
