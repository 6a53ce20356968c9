// The operation loop both regimes run: takes the batches of operations off the ring
// (segment/batches.h), applies each to the structure, keeps the running total and writes the trace.
// The nodes of an operation are prefetched a few operations ahead, so that cache misses overlap.
#pragma once

#include <cstdint>

#include "instance/instance.h"
#include "io/trace.h"
#include "segment/batches.h"
#include "segment/segment_tree.h"

namespace operation_loop {

constexpr int prefetch_distance = 4;  // operations between prefetching nodes and touching them

// Starts loading the first cache lines of a path: its ends, count and first dozen segments.
constexpr int head_lines = 4;
__attribute__((always_inline)) inline void fetch_head(const Path &path) {
  const char *bytes = reinterpret_cast<const char *>(&path);
  for (int line = 0; line < head_lines; ++line) __builtin_prefetch(bytes + 64 * line);
}

// Starts loading the rest of a path's segments, once its head has come.
__attribute__((always_inline)) inline void fetch_rest(const Path &path) {
  const char *bytes = reinterpret_cast<const char *>(&path);
  const char *end = reinterpret_cast<const char *>(path.segments + path.count);
  for (const char *line = bytes + 64 * head_lines; line < end; line += 64) __builtin_prefetch(line);
}

}  // namespace operation_loop

// Applies the batch's admitted operations to one span of `structure`, writing that span's row of
// best values; the fast regime's structure has a loop of its own (segment/chain_forest.h).
template <typename Structure>
void apply_batch(Structure &structure, int span, Batch &batch) {
  using operation_loop::fetch_head;
  using operation_loop::fetch_rest;
  constexpr int ahead = operation_loop::prefetch_distance;
  auto &part = structure.span(span);
  const int count = batch.admitted;
  // The batch was written on another core: each path's head is fetched, then the rest of it,
  // each further ahead than the nodes, which need the whole path.
  for (int i = 0; i < 3 * ahead && i < count; ++i) fetch_head(batch.paths[i]);
  for (int i = 0; i < 2 * ahead && i < count; ++i) fetch_rest(batch.paths[i]);
  for (int i = 0; i < ahead && i < count; ++i) part.prefetch(batch.paths[i]);
  for (int i = 0; i < count; ++i) {
    if (i + 3 * ahead < count) fetch_head(batch.paths[i + 3 * ahead]);
    if (i + 2 * ahead < count) fetch_rest(batch.paths[i + 2 * ahead]);
    if (i + ahead < count) part.prefetch(batch.paths[i + ahead]);
    batch.best[span][i] = part.apply(batch.paths[i], batch.amounts[i]);
  }
}

// Applies the t operations in order to `structure` (either regime's) from a total of 0, and
// returns how many it applied: t, or fewer when admit(z) refused the next one's amount, or a
// pipe kept too much to be read again. The trace takes the operations from number `traced` + 1
// on, those before having gone out already. Where the structure has several spans, each has a
// thread of its own but the last, which the caller applies; the rest of `threads`, the caller's
// included, read and climb.
template <typename Structure, typename Admit>
std::int64_t apply_operations(Structure &structure, Admit admit, std::int64_t traced, int threads) {
  std::int64_t &total = segment_tree.total;
  total = 0;
  const int spans = structure.span_count();
  // A climbing lane more than the spans keeps them fed.
  BatchPipeline pipeline(
      threads - (spans - 1), spans + 1, spans,
      [&](Batch &batch) { structure.lay_out_pieces(batch); },
      [&](int span, Batch &batch) { apply_batch(structure, span, batch); });
  // Batches up to the ring's lookahead past the one being applied go to the span workers as soon
  // as they are climbed, so that a worker seldom waits for the caller; their amounts are
  // admitted in order, and none after one that is cut short.
  const std::int64_t batches = (t - 1) / max_paths + 1;
  std::int64_t handed = 0;
  bool cut = false;
  auto hand = [&](Batch &batch) {
    int &count = batch.admitted;
    for (count = 0; count < batch.size && admit(batch.amounts[count]);) ++count;
    cut = count < batch.size;
    pipeline.hand(handed++);
  };
  for (std::int64_t done = 0; done < t; done += max_paths) {
    const std::int64_t b = done / max_paths;
    Batch *batch = pipeline.next(b);
    if (batch == nullptr) return done;
    if (handed == b) hand(*batch);
    while (!cut && handed - b <= Ring::lookahead && handed < batches) {
      Batch *ahead = pipeline.ready(handed);
      if (ahead == nullptr) break;
      hand(*ahead);
    }
    const int count = batch->admitted;
    pipeline.finish(b);
    for (int i = 0; i < count; ++i) {
      const std::int64_t best = structure.combine(*batch, i, done + i);
      // C++ % truncates toward zero, so a negative sum leaves a negative total, as intended.
      total = plus(total, best) % mod;
      if (trace != nullptr && done + i >= traced)
        trace_operation(done + i + 1, batch->ends[i][0], batch->ends[i][1], batch->amounts[i], best,
                        total);
    }
    if (count < batch->size) return done + count;
    pipeline.release(b);
  }
  return t;
}
