// The operations in batches, read and checked on one thread and cut into chain segments on two
// more, while the caller applies earlier batches: reading and climbing overlap the descents.
// A ring of batches; the threads meet only on counters.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <exception>

#include "instance/arena.h"
#include "segment/chain_climb.h"

struct Batch {
  int size;
  Path paths[max_paths];
  std::int64_t amounts[max_paths];
  std::int32_t ends[max_paths][2];  // the vertices as read, for the trace
};

// One place in the ring of batches the threads hand on.
struct BatchSlot {
  Batch batch;
  std::atomic<std::int64_t> read{0}, climbed{0};  // 1 + the batch number, once done
};

// Places the ring, close to a megabyte, among the instance's tables rather than on a stack.
void claim_batches(Arena &arena);

class BatchReader {
 public:
  // Starts reading the t operations from the input, whose reader the threads then own. Where no
  // thread can be had (a process or memory limit), next() reads and climbs each batch itself.
  BatchReader();
  // Stops the threads, also when the caller leaves early.
  ~BatchReader();

  // The batch of operations done + 1 on, waiting for it. A refusal met while reading it is
  // raised here, so that the batches before it are applied first, as a single thread would.
  const Batch &next(std::int64_t done);
  // Gives back the batch next() returned, so that it may be refilled.
  void release();

 private:
  static constexpr int climbers = 2;        // batch b is climbed by climber b % climbers
  static constexpr int reading = climbers;  // the role of the reading thread
  struct Role {
    BatchReader *reader;
    int role;  // a climber's number, or reading
  };
  static void *run(void *role);
  void read_batches();
  void climb_batches(int climber);
  // Waits until done() holds; false if the threads are being stopped first.
  template <typename Done>
  bool wait(Done done);
  void stop();

  std::atomic<std::int64_t> consumed{0};  // batches given back
  std::atomic<bool> stopping{false};
  std::atomic<std::int64_t> failed{-1};  // the batch whose reading was refused, set first
  std::exception_ptr failure;
  Role roles[climbers + 1];
  pthread_t threads[climbers + 1];
  int started = 0;
  bool threaded = false;
};
