// The operations in batches, read and checked on one thread and cut into chain segments, and
// for the fast regime into its spans' pieces, on up to max_lanes more, while the caller applies
// earlier batches: reading and climbing overlap the descents. A ring of batches; the threads
// meet only on gates (segment/gate.h).
//
// The hand-off, batch b in ring slot b % ring, climbed on lane b % lanes:
// - The reader owns the input and slot b from the moment the main thread has given back batch
//   b - ring (`consumed` reaches b - ring + 1) until it raises read[lane] to b + 1. It fills the
//   operations, or notes that the batch will not come (a refusal, or a pipe that kept too much).
// - The lane's climber then owns the slot until it raises climbed[lane] to b + 1; on a batch that
//   will not come it climbs nothing and stops. With one helper thread the reader is lane 0's
//   climber too.
// - The main thread owns the slot from climbed[lane] = b + 1 until release() raises `consumed`;
//   it may lend the slot to span threads meanwhile (segment/span_crew.h).
// Each gate is raised by one thread and waited on by one other, and every raise publishes the
// writes before it (release, acquire). `ended` and `failure` are written before the gate that
// hands on the batch they name, so they are read only after it.
// Stopping sets `stopping`, wakes every gate and joins the threads. The reader may then be
// blocked in a read() of a pipe; it need not be interrupted: it reads only bytes of this
// instance's operations, which the writer sends or ends by closing, so the read returns, and a
// restart needs those very bytes from the same reader anyway (segment/regime.h).
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>

#include "instance/arena.h"
#include "segment/chain_climb.h"
#include "threads/gate.h"

struct Batch {
  int size;
  Path paths[max_paths];
  std::int64_t amounts[max_paths];
  std::int32_t ends[max_paths][2];          // the vertices as read, for the trace
  int admitted;                             // the operations to apply, a prefix of the batch
  std::int64_t best[max_spans][max_paths];  // each operation's largest value in each span

  // The fast regime's pieces of the segments, span after span, each span's in the order of
  // the operations, so that a span's thread reads only its own lines: span s has pieces
  // span_pieces[s] to span_pieces[s + 1] - 1. A path has at most max_segments - 1 segments, and
  // each cut between spans adds at most one piece.
  static constexpr int max_pieces = max_paths * (max_segments + max_spans);
  Piece pieces[max_pieces];
  std::uint16_t operation_of[max_pieces];  // each piece's operation in the batch
  static_assert(max_paths <= 1 << 16, "operation_of holds an operation's index");
  int span_pieces[max_spans + 1];

  // The largest of operation i's values in the first `spans` spans.
  std::int64_t largest_best(int i, int spans) const {
    std::int64_t largest = best[0][i];
    for (int span = 1; span < spans; ++span)
      if (best[span][i] > largest) largest = best[span][i];
    return largest;
  }
};

// Batches in the ring, so batch b lives in slot b % ring: enough for the main thread's batch, the
// span threads' lookahead and a batch for each climbing lane.
constexpr int ring = 8;

// Places the ring, about 1.8 MB a batch, among the instance's tables rather than on a stack; an
// instance of fewer batches than the ring takes only as many slots as it has batches.
void claim_batches(Arena &arena);

class BatchReader;

// The batches one climber takes, and the gates it meets the reader and the main thread on.
struct BatchLane {
  BatchReader *reader;
  int number;
  Gate read;     // 1 + the lane's last batch read
  Gate climbed;  // 1 + the lane's last batch climbed
};

class BatchReader {
 public:
  static constexpr int max_lanes = 6;  // climbing threads at most

  // What a climber does with each batch it has climbed, on its own thread.
  using AfterClimb = std::function<void(Batch &batch)>;

  // Starts reading the t operations from the input, whose reader the threads then own, on at
  // most `thread_budget` threads, the caller's included, and at most `lanes` climbing ones. Where
  // no thread can be had (a limit of 1, a process or memory limit), next() reads and climbs each
  // batch itself.
  BatchReader(int thread_budget, int lanes, AfterClimb after_climb);
  // Stops the threads, also when the caller leaves early; the input is then the caller's again.
  ~BatchReader();

  // The batch of operations done + 1 on, waiting for it; nullptr when a pipe's bytes kept for a
  // second reading have passed their limit first. A refusal met while reading the batch is
  // raised here, so that the batches before it are applied first, as a single thread would.
  Batch *next(std::int64_t done);
  // Batch b, when another thread has read and climbed it already and it came; nullptr
  // otherwise. Never waits.
  Batch *ready(std::int64_t b);
  // Gives back the batch next() returned, so that it may be refilled.
  void release();

 private:
  static void *run_reader(void *reader);
  static void *run_climber(void *lane);
  void read_batches();
  void climb_batches(int lane);
  // Reads batch b into its slot, or notes why it will not come; false then.
  bool fill(std::int64_t b);
  void climb_batch(Batch &batch);
  void stop();

  const AfterClimb after_climb;
  BatchLane lanes[max_lanes];
  int lane_count = 1;
  bool reader_climbs = false;  // one helper thread: it reads and climbs every batch
  Gate consumed;               // batches given back
  std::atomic<bool> stopping{false};
  // The batch that will not come, -1 while none; atomic, because climbers of other lanes read it
  // while it is set.
  std::atomic<std::int64_t> ended{-1};
  std::exception_ptr failure;  // why it will not come, null for a pipe that kept too much
  pthread_t threads[max_lanes + 1];
  int started = 0;
  bool threaded = false;
};
