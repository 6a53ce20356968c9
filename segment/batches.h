// The operations in batches, read, checked and cut into chain segments on a thread of their own
// while the caller applies earlier batches: reading and climbing overlap the descents. A ring
// of a few batches; the threads meet only on two counters.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <thread>

#include "segment/chain_climb.h"

struct Batch {
  int size;
  Path paths[max_paths];
  std::int64_t amounts[max_paths];
  std::int32_t ends[max_paths][2];  // the vertices as read, for the trace
};

class BatchReader {
 public:
  // Starts reading the t operations from the input, whose reader the thread then owns.
  BatchReader();
  // Stops the thread, also when the caller leaves early.
  ~BatchReader();

  // The batch of operations done + 1 on, waiting for it. A refusal met while reading it is
  // raised here, so that the batches before it are applied first, as a single thread would.
  const Batch &next(std::int64_t done);
  // Gives back the batch next() returned, so that the thread may refill it.
  void release();

 private:
  static constexpr int ring = 8;
  void run();

  Batch batches[ring];
  std::atomic<std::int64_t> produced{0}, consumed{0};  // batches filled, batches given back
  std::atomic<bool> stopping{false};
  std::atomic<std::int64_t> failed{-1};  // the batch whose reading was refused, set first
  std::exception_ptr failure;
  std::thread thread;
};
