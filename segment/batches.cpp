// The reader, the lanes and the span workers on the ring (the stages are in threads/ring.h and
// segment/batches.h).
#include "segment/batches.h"

#include <algorithm>
#include <cassert>
#include <new>
#include <utility>

#include "instance/instance.h"
#include "io/fail.h"
#include "io/number_io.h"
#include "threads/start.h"
#include "tree/link_cut_tree.h"

namespace {

Batch *slots;

// Without overflow: t may be as large as 2^63 - 1 (the input then ends long before).
std::int64_t batch_count() { return t / max_paths + (t % max_paths != 0); }

// Reads the operations of batch b and turns their vertices into positions.
void read_batch(Batch &batch, std::int64_t b) {
  const std::int64_t done = b * max_paths;
  batch.size = static_cast<int>(t - done < max_paths ? t - done : max_paths);
  for (int i = 0; i < batch.size; ++i) {
    std::int64_t x, y;
    if (!read(x) || !read(y) || !read(batch.amounts[i]))
      fail_input("the input ends inside operation %lld of %lld",
                 static_cast<long long>(done + i + 1), static_cast<long long>(t));
    batch.paths[i].x = batch.ends[i][0] = checked_vertex(x, "operation", done + i + 1, t);
    batch.paths[i].y = batch.ends[i][1] = checked_vertex(y, "operation", done + i + 1, t);
    __builtin_prefetch(&pos[batch.paths[i].x]);
    __builtin_prefetch(&pos[batch.paths[i].y]);
  }
  for (int i = 0; i < batch.size; ++i) {
    batch.paths[i].x = pos[batch.paths[i].x];
    batch.paths[i].y = pos[batch.paths[i].y];
  }
}

}  // namespace

void claim_batches(Arena &arena) {
  // Batch b < batch_count() lives in slot b % Ring::slots, which is b itself below the ring's size.
  const int count = static_cast<int>(std::min<std::int64_t>(Ring::slots, batch_count()));
  arena.take(slots, count);
  // A measuring arena leaves `slots` where the last run had it, or null: nothing to build there.
  if (!arena.placing()) return;
  for (int slot = 0; slot < count; ++slot) new (&slots[slot]) Batch;
}

// Threads beyond the caller: a worker per span but the caller's, then a reader, and a climber
// per lane when there are several. A climber pays only where the caller would otherwise
// wait for climbs.
BatchPipeline::BatchPipeline(int thread_budget, int lanes_wanted, int span_count, AfterClimb after,
                             Apply apply_span)
    : after_climb(std::move(after)), apply(std::move(apply_span)), spans(span_count) {
  const int wanted = std::min(thread_budget - 1, std::min(lanes_wanted, Ring::most_lanes) + 1);
  // The caller applies the last span itself, which it would otherwise spend waiting between
  // combining batches, and leaves a thread more to climb: on five threads a solve of a million
  // operations took 0.35 s so, against 0.47 s with every span on a worker.
  const int working = spans - 1;
  if (wanted <= 0 && working == 0) return;
  const int lane_count = std::max(1, wanted - 1);
  ring.set_owners(lane_count, working);
  reader_climbs = wanted == 1;
  const int climbers = reader_climbs ? 0 : lane_count;
  bool all = true;
  for (int span = 0; span < working && all; ++span) {
    workers[span] = {this, span};
    all = start(run_worker, &workers[span]);
  }
  for (int lane = 0; lane < climbers && all; ++lane) {
    lanes[lane] = {this, lane};
    all = start(run_lane, &lanes[lane]);
  }
  // The reader starts last, so that no input is taken unless all run; should one thread be
  // missing, the caller does everything itself. Without a reader it reads and climbs too.
  threaded = all && wanted > 0 && start(run_reader, this);
  if (!threaded && (wanted > 0 || !all)) {
    stop();
    ring.set_owners(1, 0);
  }
}

BatchPipeline::~BatchPipeline() { stop(); }

bool BatchPipeline::start(void *(*body)(void *), void *argument) {
  if (!start_thread(threads[started], body, argument)) return false;
  ++started;
  return true;
}

void BatchPipeline::stop() {
  ring.stop();
  for (; started > 0; --started) pthread_join(threads[started - 1], nullptr);
}

void *BatchPipeline::run_reader(void *pipeline) {
  static_cast<BatchPipeline *>(pipeline)->read_batches();
  return nullptr;
}

void *BatchPipeline::run_lane(void *lane) {
  const Owner &mine = *static_cast<const Owner *>(lane);
  mine.pipeline->climb_batches(mine.number);
  return nullptr;
}

void *BatchPipeline::run_worker(void *worker) {
  const Owner &mine = *static_cast<const Owner *>(worker);
  mine.pipeline->apply_batches(mine.number);
  return nullptr;
}

bool BatchPipeline::fill(std::int64_t b) {
  try {
    if (!input.kept_enough()) {
      read_batch(slots[b % Ring::slots], b);
      return true;
    }
  } catch (...) {
    failure = std::current_exception();
  }
  ended.store(b, std::memory_order_relaxed);
  return false;
}

void BatchPipeline::read_batches() {
  for (std::int64_t b = 0; b < batch_count(); ++b) {
    if (!ring.enter(Stage::read, b)) return;
    const bool filled = fill(b);
    ring.leave(Stage::read, b);
    if (reader_climbs) {
      if (filled) climb_batch(slots[b % Ring::slots]);
      ring.leave(Stage::climbed, b);
    }
    if (!filled) return;
  }
}

void BatchPipeline::climb_batch(Batch &batch) {
  climb(batch.paths, batch.size);
  after_climb(batch);
}

void BatchPipeline::climb_batches(int lane) {
  for (std::int64_t b = lane; b < batch_count(); b += ring.lanes()) {
    if (!ring.enter(Stage::climbed, b, lane)) return;
    const bool comes = b != ended.load(std::memory_order_relaxed);
    if (comes) climb_batch(slots[b % Ring::slots]);
    ring.leave(Stage::climbed, b, lane);
    if (!comes) return;
  }
}

void BatchPipeline::apply_batches(int span) {
  for (std::int64_t b = 0; ring.enter(Stage::applied, b, span); ++b) {
    apply(span, slots[b % Ring::slots]);
    ring.leave(Stage::applied, b, span);
  }
}

void BatchPipeline::read_here(std::int64_t b) {
  assert(b == read_by_caller);
  ++read_by_caller;
  if (fill(b)) climb_batch(slots[b % Ring::slots]);
}

Batch *BatchPipeline::next(std::int64_t b) {
  if (threaded)
    ring.enter(Stage::handed, b);
  else if (b == read_by_caller)
    read_here(b);
  if (b == ended.load(std::memory_order_relaxed)) {
    if (failure) std::rethrow_exception(failure);
    return nullptr;
  }
  return &slots[b % Ring::slots];
}

Batch *BatchPipeline::ready(std::int64_t b) {
  if (threaded) {
    if (!ring.may_enter(Stage::handed, b)) return nullptr;
  } else {
    // Without a reader the caller reads ahead itself, so that the span workers have work
    // while it applies its own span.
    if (ring.workers() == 0 || b != read_by_caller) return nullptr;
    read_here(b);
  }
  return b != ended.load(std::memory_order_relaxed) ? &slots[b % Ring::slots] : nullptr;
}

void BatchPipeline::hand(std::int64_t b) {
  if (ring.workers() > 0) ring.leave(Stage::handed, b);
}

void BatchPipeline::finish(std::int64_t b) {
  Batch &batch = slots[b % Ring::slots];
  for (int span = ring.workers(); span < spans; ++span) apply(span, batch);
  if (ring.workers() > 0) ring.enter(Stage::combined, b);
}

void BatchPipeline::release(std::int64_t b) {
  if (threaded) ring.leave(Stage::combined, b);
}
