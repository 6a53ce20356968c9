// The gate's spin and sleep. Both sides store, then load what the other stored, all four in one
// total order (sequentially consistent): so either the raiser sees the waiter's wanted value
// and wakes it, or the waiter sees the raised counter and does not sleep.
#include "threads/gate.h"

#include <cassert>

namespace {

void relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

void Gate::raise(std::int64_t to) {
  assert(to > reached.load(std::memory_order_relaxed));  // a gate only rises
  reached.store(to, std::memory_order_seq_cst);
  if (wanted.load(std::memory_order_seq_cst) <= to) {
    // Taking the lock orders the notification after the waiter's last check.
    std::lock_guard<std::mutex> lock(sleeping);
    raised.notify_one();
  }
}

bool Gate::wait_for(std::int64_t target, std::int64_t wake_at, const std::atomic<bool> &stopping) {
  const auto until = std::chrono::steady_clock::now() + spin;
  for (int round = 0;; ++round) {
    if (value() >= target) return true;
    if (stopping.load(std::memory_order_relaxed)) return false;
    relax();
    if (round % 64 == 63 && std::chrono::steady_clock::now() > until) break;
  }
  std::unique_lock<std::mutex> lock(sleeping);
  wanted.store(wake_at, std::memory_order_seq_cst);
  while (reached.load(std::memory_order_seq_cst) < wake_at &&
         !stopping.load(std::memory_order_relaxed))
    raised.wait(lock);
  wanted.store(std::numeric_limits<std::int64_t>::max(), std::memory_order_relaxed);
  return value() >= target;
}

void Gate::wake() {
  std::lock_guard<std::mutex> lock(sleeping);
  raised.notify_one();
}
