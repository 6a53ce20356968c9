// One stage's counter in the ring (threads/ring.h): the batches that have passed the stage, raised
// by one per batch and waited on by a few threads, each its own waiter. A waiter spins a while,
// then sleeps on a condition variable of its own, so that it gives its core away. Publishing costs
// a fence and a load per waiter unless one sleeps.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>

class Sequence {
 public:
  // Waiters each sequence can have: the climbing lanes and the main thread, or the span workers.
  static constexpr int most_waiters = 8;

  // A waiter polls as the thread plan allows (threads/plan.h) before it sleeps.
  Sequence();

  std::int64_t value() const { return passed.load(std::memory_order_acquire); }

  // Batch `to` - 1 has passed: the counter rises by one, never skipping, never falling. What the
  // publisher wrote before is seen by a waiter once it sees the new value.
  void publish(std::int64_t to);

  // Waiter `waiter` waits until the counter reaches `target`, or `stopping` is set (then false).
  // A waiter that has to sleep sleeps until `wake_at` (at least `target`): one wake-up then serves
  // several batches.
  bool wait(int waiter, std::int64_t target, std::int64_t wake_at,
            const std::atomic<bool> &stopping);

  // Wakes every waiter so that it sees `stopping`, which the caller has set.
  void wake_all();

 private:
  struct alignas(64) Waiter {
    // What the waiter needs while it sleeps; the largest value while it does not.
    std::atomic<std::int64_t> wanted{std::numeric_limits<std::int64_t>::max()};
    std::mutex sleeping;
    std::condition_variable raised;
  };

  const std::chrono::microseconds spin;
  alignas(64) std::atomic<std::int64_t> passed{0};
  Waiter waiters[most_waiters];
};
