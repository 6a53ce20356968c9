// The operation loop both regimes run: takes the batches of operations (segment/batches.h),
// applies each to the structure, keeps the running total and writes the trace. The nodes of an
// operation are prefetched a few operations ahead, so that cache misses overlap.
#pragma once

#include <cstdint>

#include "instance/instance.h"
#include "io/trace.h"
#include "segment/batches.h"
#include "segment/segment_tree.h"

namespace operation_loop {

constexpr int prefetch_distance = 4;  // operations between prefetching nodes and touching them

// Starts loading the first cache lines of a path: its ends, count and first dozen segments.
__attribute__((always_inline)) inline void fetch(const Path &path) {
  const char *bytes = reinterpret_cast<const char *>(&path);
  for (int line = 0; line < 4; ++line) __builtin_prefetch(bytes + 64 * line);
}

}  // namespace operation_loop

// Applies the t operations in order to `structure` (either regime's) from a total of 0, and
// returns how many it applied: t, or fewer when admit(z) refused the next one's amount, or a
// pipe kept too much to be read again. The trace takes the operations from number `traced` + 1
// on, those before having gone out already.
template <typename Structure, typename Admit>
std::int64_t apply_operations(Structure &structure, Admit admit, std::int64_t traced) {
  using operation_loop::fetch;
  using operation_loop::prefetch_distance;
  std::int64_t &total = segment_tree.total;
  total = 0;
  BatchReader reader;
  for (std::int64_t done = 0; done < t; done += max_paths) {
    const Batch *batch = reader.next(done);
    if (batch == nullptr) return done;
    // The batch was written on another core: its paths are fetched further ahead than the
    // nodes, which need them.
    for (int i = 0; i < 2 * prefetch_distance && i < batch->size; ++i) fetch(batch->paths[i]);
    for (int i = 0; i < prefetch_distance && i < batch->size; ++i)
      structure.prefetch(batch->paths[i]);
    for (int i = 0; i < batch->size; ++i) {
      if (i + 2 * prefetch_distance < batch->size) fetch(batch->paths[i + 2 * prefetch_distance]);
      if (i + prefetch_distance < batch->size)
        structure.prefetch(batch->paths[i + prefetch_distance]);
      const std::int64_t z = batch->amounts[i];
      if (!admit(z)) return done + i;
      const std::int64_t best = structure.apply(batch->paths[i], z);
      // C++ % truncates toward zero, so a negative sum leaves a negative total, as intended.
      total = plus(total, best) % mod;
      if (trace != nullptr && done + i >= traced)
        trace_operation(done + i + 1, batch->ends[i][0], batch->ends[i][1], z, best, total);
    }
    reader.release();
  }
  return t;
}
