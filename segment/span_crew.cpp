// The span threads and their hand-over (the protocol is in segment/span_crew.h).
#include "segment/span_crew.h"

#include <utility>

#include "threads/start.h"

SpanCrew::SpanCrew(int span_count, Work apply) : work(std::move(apply)), spans(span_count) {
  for (int span = 0; span < spans && spans > 1; ++span) {
    Member &member = members[span];
    member.crew = this;
    member.span = span;
    // Stopping at the first failure keeps the threaded spans a prefix: if the third of 4 starts
    // fails, started stays 2 and finish() applies spans 2 and 3 itself.
    if (!start_thread(member.thread, run, &member)) break;
    started = span + 1;
  }
}

SpanCrew::~SpanCrew() {
  // Set before the wakes, so that a woken thread finds it and leaves its loop.
  stopping.store(true, std::memory_order_relaxed);
  for (int span = 0; span < started; ++span) members[span].handed.wake();
  for (int span = 0; span < started; ++span) pthread_join(members[span].thread, nullptr);
}

void *SpanCrew::run(void *member) {
  Member &mine = *static_cast<Member *>(member);
  SpanCrew &crew = *mine.crew;
  // Each thread counts batches itself, so hand() must be given 0, 1, 2 and on, without gaps.
  for (std::int64_t b = 0; mine.handed.wait_for(b + 1, b + 1, crew.stopping); ++b) {
    crew.work(mine.span, *crew.handed_batches[b % ring]);
    mine.applied.raise(b + 1);
  }
  return nullptr;
}

void SpanCrew::hand(std::int64_t b, Batch &batch) {
  // Batch b + ring reuses this slot, so batch b must be finished before that one is handed on.
  handed_batches[b % ring] = &batch;
  for (int span = 0; span < started; ++span) members[span].handed.raise(b + 1);
}

void SpanCrew::finish(std::int64_t b, Batch &batch) {
  // Done before the waits, so that this work overlaps the threads'.
  for (int span = started; span < spans; ++span) work(span, batch);
  for (int span = 0; span < started; ++span) members[span].applied.wait_for(b + 1, b + 1, stopping);
}
