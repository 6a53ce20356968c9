// A stage counter's spin and sleep. Publisher and waiter each store, then load what the other
// stored, all four in one total order (sequentially consistent): so either the publisher sees the
// waiter's wanted value and wakes it, or the waiter sees the counter and does not sleep.
#include "threads/sequence.h"

#include <cassert>

#include "threads/plan.h"

namespace {

void relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

Sequence::Sequence() : spin(wait_polling()) {}

void Sequence::publish(std::int64_t to) {
  // Batches pass a stage in order, one at a time, and a counter only rises.
  assert(to == passed.load(std::memory_order_relaxed) + 1);
  passed.store(to, std::memory_order_seq_cst);
  for (Waiter &waiter : waiters)
    if (waiter.wanted.load(std::memory_order_seq_cst) <= to) {
      // Taking the lock orders the notification after the waiter's last check.
      std::lock_guard<std::mutex> lock(waiter.sleeping);
      waiter.raised.notify_one();
    }
}

bool Sequence::wait(int number, std::int64_t target, std::int64_t wake_at,
                    const std::atomic<bool> &stopping) {
  assert(number >= 0 && number < most_waiters && wake_at >= target);
  const auto until = std::chrono::steady_clock::now() + spin;
  for (int round = 0;; ++round) {
    if (value() >= target) return true;
    if (stopping.load(std::memory_order_relaxed)) return false;
    relax();
    if (round % 64 == 63 && std::chrono::steady_clock::now() > until) break;
  }
  Waiter &waiter = waiters[number];
  std::unique_lock<std::mutex> lock(waiter.sleeping);
  waiter.wanted.store(wake_at, std::memory_order_seq_cst);
  while (passed.load(std::memory_order_seq_cst) < wake_at &&
         !stopping.load(std::memory_order_relaxed))
    waiter.raised.wait(lock);
  waiter.wanted.store(std::numeric_limits<std::int64_t>::max(), std::memory_order_relaxed);
  return value() >= target;
}

void Sequence::wake_all() {
  for (Waiter &waiter : waiters) {
    std::lock_guard<std::mutex> lock(waiter.sleeping);
    waiter.raised.notify_one();
  }
}
