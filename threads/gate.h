// A counter one thread raises and one other thread waits on: a short spin, then sleep on a
// condition variable, so that a waiting side gives its core away. Raising costs a fence and one
// load unless the other side sleeps.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>

#include "threads/plan.h"

class Gate {
 public:
  // A waiter polls as the thread plan allows before it sleeps.
  Gate() : spin(wait_polling()) {}

  std::int64_t value() const { return reached.load(std::memory_order_acquire); }

  // Raises the counter to `to`; only one thread raises a gate. What that thread wrote before is
  // seen by the waiter once it sees the new value.
  void raise(std::int64_t to);

  // Waits until the counter reaches `target`, or `stopping` is set (then false). A waiter that
  // has to sleep sleeps until `wake_at` (at least `target`): one wake-up then serves several
  // raises.
  bool wait_for(std::int64_t target, std::int64_t wake_at, const std::atomic<bool> &stopping);

  // Wakes the waiter so that it sees `stopping`, which the caller has set.
  void wake();

 private:
  const std::chrono::microseconds spin;
  std::atomic<std::int64_t> reached{0};
  // What the sleeping waiter needs; the largest value while none sleeps.
  std::atomic<std::int64_t> wanted{std::numeric_limits<std::int64_t>::max()};
  std::mutex sleeping;
  std::condition_variable raised;
};
