// The solve's pipeline, written down once: batches of operations pass five stages in order, each
// stage with one counter (threads/sequence.h) that its owners publish and the next stage waits
// on. O(1) per batch and stage, plus a sleep and a wake-up where a waiter finds nothing to do.
//
//   batch b lives in slot b % slots from `read` until `combined`:
//
//     +--------------- combined >= b - slots + 1: slot b % slots is free again ---------------+
//     v                                                                                       |
//   read ------> climbed ------> handed ------> applied ------> combined ---------------------+
//   the reader   the climbers    the main       the span        the main
//   (one         (lane b % lanes thread         workers (each   thread
//    thread)      climbs b)                      applies b)
//
// - A stage's owners hold slot b % slots from the moment the stage before it publishes b until
//   they publish b themselves; so exactly one stage writes a slot at any time. (At `applied`
//   the span workers share the slot, each writing only its own row of results.)
// - Every counter rises by one per batch, in order: the lanes publish `climbed` in turn, and the
//   last span worker done with a batch publishes `applied`. Both are asserted by Sequence.
// - The main thread hands batches up to `lookahead` past the one it combines, so span workers
//   seldom wait for it; the reader stays at most `slots` batches ahead of `combined`.
// - Each publish makes the writes before it visible to the waiter that sees it (release,
//   acquire). Stopping sets one flag and wakes every waiter; each stage's loop then returns.
// Where the reader climbs too (one helper thread) it is the only lane; where no span worker runs
// the main thread applies the spans itself and `applied` is not used; where span workers run but
// no reader (a budget of one thread for reading), the main thread reads and climbs, and `read`
// and `climbed` are not used.
#pragma once

#include <atomic>
#include <cstdint>

#include "threads/sequence.h"

enum class Stage { read, climbed, handed, applied, combined };

class Ring {
 public:
  static constexpr int slots = 8;
  // Batches handed to the span workers past the one being combined.
  static constexpr int lookahead = 2;
  static_assert(lookahead + 1 < slots, "the batches handed ahead stay in the ring");
  static constexpr int most_lanes = 6;
  static constexpr int most_workers = Sequence::most_waiters;
  // `climbed` has the lanes and the main thread as its waiters.
  static_assert(most_lanes + 1 <= Sequence::most_waiters, "every waiter has a place");

  // The lanes that climb (1 to most_lanes) and the span workers (0 to most_workers), fixed
  // before the first batch is read.
  void set_owners(int lanes, int workers);
  int lanes() const { return lane_count; }
  int workers() const { return worker_count; }

  // Waits until batch b may enter `stage`: the stage before it has published b (for `read`, the
  // main thread has combined b - slots). `owner` is the lane or span worker waiting, 0 for the
  // reader and the main thread. False when the ring stops first.
  bool enter(Stage stage, std::int64_t b, int owner = 0);
  // Whether batch b may enter `stage` already; never waits.
  bool may_enter(Stage stage, std::int64_t b) const;
  // The owner is done with batch b at `stage`. A lane first waits for the lane before it; the
  // span worker that finishes a batch last publishes it.
  void leave(Stage stage, std::int64_t b, int owner = 0);

  // Stops every stage's waiting: each enter() then returns false.
  void stop();
  bool stopping() const { return stopped.load(std::memory_order_relaxed); }

 private:
  Sequence &counter(Stage stage) { return counters[static_cast<int>(stage)]; }
  const Sequence &counter(Stage stage) const { return counters[static_cast<int>(stage)]; }

  Sequence counters[5];
  std::atomic<int> applying[slots];  // span workers still applying the batch in each slot
  int lane_count = 1;
  int worker_count = 0;
  std::atomic<bool> stopped{false};
};
