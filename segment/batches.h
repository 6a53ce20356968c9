// The operations in batches on the solve's ring (threads/ring.h): read and checked on one thread,
// cut into chain segments (and for the fast regime into its spans' pieces) on up to
// Ring::most_lanes more, applied span by span on a worker each but the last, which the caller
// applies, and combined in order by the caller. Reading, climbing and the descents overlap; O(1)
// per batch on top of their work.
//
// What each stage does to batch b in its slot:
// - read: the reader fills the operations, or notes that the batch will not come (a refusal, or a
//   pipe that kept too much): `ended` and `failure` are written before `read` is published, so
//   they are read only after it. With one helper thread the reader is the only lane and climbs
//   too.
// - climbed: the lane climbs the paths and lays out the spans' pieces; on a batch that will not
//   come it climbs nothing and stops.
// - handed: the caller admits the amounts (Batch::admitted).
// - applied: each span worker applies the admitted operations to its span, writing its row of
//   best; spans without a worker the caller applies itself.
// - combined: the caller folds the rows into the total and gives the slot back.
// Stopping stops the ring and joins the threads. The reader may then be blocked in a read() of a
// pipe; it need not be interrupted: it reads only bytes of this instance's operations, which the
// writer sends or ends by closing, so the read returns, and a restart needs those very bytes from
// the same reader anyway (segment/regime.h).
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>

#include "instance/arena.h"
#include "segment/chain_climb.h"
#include "threads/ring.h"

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

// Places the ring's slots, about 1.8 MB a batch, among the instance's tables rather than on a
// stack; an instance of fewer batches than the ring takes only as many slots as it has batches.
void claim_batches(Arena &arena);

static_assert(max_spans <= Ring::most_workers, "every span may have a worker");

class BatchPipeline {
 public:
  // What a lane does with each batch it has climbed, on its own thread.
  using AfterClimb = std::function<void(Batch &batch)>;
  // Applies the batch's admitted operations to one span, writing that span's row of best.
  using Apply = std::function<void(int span, Batch &batch)>;

  // Starts reading the t operations from the input, whose reader the threads then own: a
  // worker for each of `spans` but the last, which the caller applies between its hand-offs, and
  // a reader and up to `lanes` climbing threads within `thread_budget`, the caller's included.
  // Where no thread can be had (a limit of 1, a process or memory limit), or `thread_budget`
  // leaves none for reading, next() and ready() read and climb each batch themselves, and the
  // caller applies the spans that have no worker.
  BatchPipeline(int thread_budget, int lanes, int spans, AfterClimb after_climb, Apply apply);
  // Stops the threads, also when the caller leaves early; the input is then the caller's again.
  ~BatchPipeline();

  // Batch b, waiting for it to be climbed; nullptr when a pipe's bytes kept for a second reading
  // have passed their limit first. A refusal met while reading the batch is raised here, so that
  // the batches before it are applied first, as a single thread would.
  Batch *next(std::int64_t b);
  // Batch b, when another thread has read and climbed it already and it came, or when span
  // workers run without a reader, read and climbed now; nullptr otherwise. Never waits.
  Batch *ready(std::int64_t b);
  // Lets the span workers apply batch b, whose admitted operations the caller has set.
  void hand(std::int64_t b);
  // Applies the spans that have no worker, then waits for those that have.
  void finish(std::int64_t b);
  // Gives back batch b, which next() returned, so that its slot may be refilled.
  void release(std::int64_t b);

 private:
  struct Owner {
    BatchPipeline *pipeline;
    int number;  // the lane or span
  };
  static void *run_reader(void *pipeline);
  static void *run_lane(void *lane);
  static void *run_worker(void *worker);
  void read_batches();
  void climb_batches(int lane);
  void apply_batches(int span);
  // Reads batch b into its slot, or notes why it will not come; false then.
  bool fill(std::int64_t b);
  // Reads and climbs batch b on the caller's thread, where no reader runs.
  void read_here(std::int64_t b);
  void climb_batch(Batch &batch);
  bool start(void *(*body)(void *), void *argument);
  void stop();

  const AfterClimb after_climb;
  const Apply apply;
  const int spans;
  Ring ring;
  Owner lanes[Ring::most_lanes];
  Owner workers[max_spans];
  bool reader_climbs = false;  // one helper thread: it reads and climbs every batch
  // The batch that will not come, -1 while none; atomic, because lanes other than its own read
  // it while it is set.
  std::atomic<std::int64_t> ended{-1};
  std::exception_ptr failure;  // why it will not come, null for a pipe that kept too much
  pthread_t threads[1 + Ring::most_lanes + max_spans];
  int started = 0;
  bool threaded = false;            // a reader runs
  std::int64_t read_by_caller = 0;  // batches the caller has read where no reader runs
};
