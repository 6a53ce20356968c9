// The ring's stage order and the hand-offs that need more than one counter: lanes that publish in
// turn, and span workers whose last one publishes.
#include "threads/ring.h"

#include <cassert>

namespace {

// The stage whose counter batch b waits for before it enters `stage`.
Stage before(Stage stage) {
  switch (stage) {
    case Stage::read:
      return Stage::combined;
    case Stage::climbed:
      return Stage::read;
    case Stage::handed:
      return Stage::climbed;
    case Stage::applied:
      return Stage::handed;
    case Stage::combined:
      break;
  }
  return Stage::applied;
}

// What the counter of the stage before must reach for batch b to enter `stage`.
std::int64_t entry(Stage stage, std::int64_t b) {
  return stage == Stage::read ? b - Ring::slots + 1 : b + 1;
}

}  // namespace

void Ring::set_owners(int lanes, int workers) {
  assert(lanes >= 1 && lanes <= most_lanes && workers >= 0 && workers <= most_workers);
  lane_count = lanes;
  worker_count = workers;
}

bool Ring::enter(Stage stage, std::int64_t b, int owner) {
  const Stage waited = before(stage);
  const std::int64_t target = entry(stage, b);
  // A reader that finds the ring full sleeps until half of it is free, so that the main thread
  // wakes it once per half a ring of batches rather than for each.
  const std::int64_t wake_at = stage == Stage::read ? target + slots / 2 : target;
  // The main thread waits on `climbed` beside the lanes, which wait there for their turn.
  const int waiter = stage == Stage::handed ? lane_count : owner;
  return counter(waited).wait(waiter, target, wake_at, stopped);
}

bool Ring::may_enter(Stage stage, std::int64_t b) const {
  return counter(before(stage)).value() >= entry(stage, b);
}

void Ring::leave(Stage stage, std::int64_t b, int owner) {
  switch (stage) {
    case Stage::climbed:
      // Batches are climbed side by side but handed on in order.
      if (lane_count > 1 && !counter(stage).wait(owner, b, b, stopped)) return;
      break;
    case Stage::handed:
      applying[b % slots].store(worker_count, std::memory_order_relaxed);
      break;
    case Stage::applied:
      // Each worker's count of what it applied goes before the last one's publish.
      if (applying[b % slots].fetch_sub(1, std::memory_order_acq_rel) != 1) return;
      break;
    default:
      break;
  }
  counter(stage).publish(b + 1);
}

void Ring::stop() {
  stopped.store(true, std::memory_order_relaxed);
  for (Sequence &sequence : counters) sequence.wake_all();
}
