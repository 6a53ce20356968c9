// Starting threads with a small stack, each one system call.
#include "threads/start.h"

#include <cassert>

// Wraps pthread creation with a 256 KiB stack and builds a fork-join on it: each thread gets a
// pointer to its Share, which run_share unpacks to call the common body with its index.
bool start_thread(pthread_t &thread, void *(*body)(void *), void *argument) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 256 * 1024);
  const bool started = pthread_create(&thread, &attributes, body, argument) == 0;
  pthread_attr_destroy(&attributes);
  return started;
}

namespace {

struct Share {
  const std::function<void(int)> *body;
  int index;
};

void *run_share(void *share) {
  const Share &mine = *static_cast<const Share *>(share);
  (*mine.body)(mine.index);
  return nullptr;
}

}  // namespace

void run_in_parallel(int count, const std::function<void(int)> &body) {
  constexpr int most = 16;
  assert(count <= most);
  pthread_t threads[most];
  Share shares[most];
  int started = 0;  // body(1) to body(started) run on threads
  for (; started + 1 < count; ++started) {
    shares[started] = {&body, started + 1};
    if (!start_thread(threads[started], run_share, &shares[started])) break;
  }
  body(0);
  // With count 4 and the second creation failing, started stays 1: the thread runs 1, the caller
  // 0, then 2 and 3 in turn.
  for (int index = started + 1; index < count; ++index) body(index);
  // The threads read `shares` in this stack frame, so it must outlive them.
  for (int thread = 0; thread < started; ++thread) pthread_join(threads[thread], nullptr);
}
