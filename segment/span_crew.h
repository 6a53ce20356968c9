// Threads that apply each batch's operations to the spans of a structure, one thread per span:
// the fast structure's ranges of positions (segment/chain_forest.h) or the segment tree's
// subtrees (segment/segment_tree.h). The spans own disjoint memory, so they never meet, and each
// writes its own row of the batch's best values, which the caller then combines. The caller
// only hands batches on and combines them, so that it never holds the spans back.
//
// The hand-off, for each span's thread: the caller owns the batch until it raises the span's
// `handed` gate to b + 1; the thread reads the batch and writes its row, then raises `applied`
// to b + 1, after which the caller reads the row. One raiser and one waiter per gate, each raise
// publishing the writes before it.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <functional>

#include "segment/batches.h"
#include "threads/gate.h"

class SpanCrew {
 public:
  // Applies the batch's admitted operations to one span, writing that span's row of best.
  using Work = std::function<void(int span, Batch &batch)>;

  // Starts a thread for each span that can be had, where there are several; the caller applies
  // the others itself.
  SpanCrew(int spans, Work work);
  // Stops the threads, also when the caller leaves early.
  ~SpanCrew();

  // Lets the threads apply batch b, whose admitted operations the caller has set.
  void hand(std::int64_t b, Batch &batch);
  // Applies the spans that have no thread, then waits for those that have.
  void finish(std::int64_t b, Batch &batch);

 private:
  struct Member {
    SpanCrew *crew;
    int span;
    pthread_t thread;
    Gate handed;
    Gate applied;
  };
  static void *run(void *member);

  const Work work;
  const int spans;
  int started = 0;  // spans 0 to started - 1 have threads
  Member members[max_spans];
  Batch *handed_batches[ring];
  std::atomic<bool> stopping{false};
};
