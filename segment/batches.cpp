// The reading and climbing threads and their hand-over (the protocol is in segment/batches.h).
#include "segment/batches.h"

#include <algorithm>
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
  // Batch b < batch_count() lives in slot b % ring, which is b itself below the ring's size.
  const int count = static_cast<int>(std::min<std::int64_t>(ring, batch_count()));
  arena.take(slots, count);
  // A measuring arena leaves `slots` where the last run had it, or null: nothing to build there.
  if (!arena.placing()) return;
  for (int slot = 0; slot < count; ++slot) new (&slots[slot]) Batch;
}

// Helper threads beyond the caller: a reader, and a climber per lane when there are several.
// A climber pays only where the main thread would otherwise wait for climbs.
BatchReader::BatchReader(int thread_budget, int lanes_wanted, AfterClimb after)
    : after_climb(std::move(after)) {
  const int wanted = std::min(thread_budget - 1, std::min(lanes_wanted, max_lanes) + 1);
  if (wanted <= 0) return;
  lane_count = std::max(1, wanted - 1);
  reader_climbs = wanted == 1;
  for (int lane = 0; lane < lane_count; ++lane) {
    lanes[lane].reader = this;
    lanes[lane].number = lane;
  }
  // The reader starts last, so that no input is taken unless all run.
  const int climbers = reader_climbs ? 0 : lane_count;
  for (int lane = 0; lane < climbers; ++lane)
    if (start_thread(threads[started], run_climber, &lanes[lane])) ++started;
  if (started == climbers && start_thread(threads[started], run_reader, this)) ++started;
  threaded = started == climbers + 1;
  if (!threaded) stop();
}

BatchReader::~BatchReader() { stop(); }

void BatchReader::stop() {
  stopping.store(true, std::memory_order_relaxed);
  consumed.wake();
  for (BatchLane &lane : lanes) {
    lane.read.wake();
    lane.climbed.wake();
  }
  for (; started > 0; --started) pthread_join(threads[started - 1], nullptr);
}

void *BatchReader::run_reader(void *reader) {
  static_cast<BatchReader *>(reader)->read_batches();
  return nullptr;
}

void *BatchReader::run_climber(void *lane) {
  const BatchLane &mine = *static_cast<const BatchLane *>(lane);
  mine.reader->climb_batches(mine.number);
  return nullptr;
}

bool BatchReader::fill(std::int64_t b) {
  try {
    if (!input.kept_enough()) {
      read_batch(slots[b % ring], b);
      return true;
    }
  } catch (...) {
    failure = std::current_exception();
  }
  ended.store(b, std::memory_order_relaxed);
  return false;
}

// A reader that finds the ring full sleeps until half of it is free, so that the main thread
// wakes it once per eight batches rather than for each.
void BatchReader::read_batches() {
  for (std::int64_t b = 0; b < batch_count(); ++b) {
    if (!consumed.wait_for(b - ring + 1, b - ring / 2 + 1, stopping)) return;
    const bool filled = fill(b);
    BatchLane &lane = lanes[b % lane_count];
    if (!reader_climbs) {
      lane.read.raise(b + 1);
    } else {
      if (filled) climb_batch(slots[b % ring]);
      lane.climbed.raise(b + 1);
    }
    if (!filled) return;
  }
}

void BatchReader::climb_batch(Batch &batch) {
  climb(batch.paths, batch.size);
  after_climb(batch);
}

void BatchReader::climb_batches(int lane) {
  BatchLane &mine = lanes[lane];
  for (std::int64_t b = lane; b < batch_count(); b += lane_count) {
    if (!mine.read.wait_for(b + 1, b + 1, stopping)) return;
    const bool comes = b != ended.load(std::memory_order_relaxed);
    if (comes) climb_batch(slots[b % ring]);
    mine.climbed.raise(b + 1);
    if (!comes) return;
  }
}

Batch *BatchReader::next(std::int64_t done) {
  const std::int64_t b = done / max_paths;
  Batch &batch = slots[b % ring];
  if (!threaded) {
    if (!fill(b)) {
      if (failure) std::rethrow_exception(failure);
      return nullptr;
    }
    climb_batch(batch);
    return &batch;
  }
  lanes[b % lane_count].climbed.wait_for(b + 1, b + 1, stopping);
  if (b == ended.load(std::memory_order_relaxed)) {
    if (failure) std::rethrow_exception(failure);
    return nullptr;
  }
  return &batch;
}

Batch *BatchReader::ready(std::int64_t b) {
  const bool climbed = threaded && lanes[b % lane_count].climbed.value() >= b + 1 &&
                       b != ended.load(std::memory_order_relaxed);
  return climbed ? &slots[b % ring] : nullptr;
}

void BatchReader::release() { consumed.raise(consumed.value() + 1); }
