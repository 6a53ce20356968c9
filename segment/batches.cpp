// The reading thread and its hand-over: the applying side yields its core while it waits, the
// reading side sleeps.
#include "segment/batches.h"

#include <chrono>

#include "app/driver.h"
#include "io/fail.h"
#include "io/number_io.h"
#include "tree/link_cut_tree.h"

namespace {

// Reads operations done + 1 to done + batch.size and cuts their paths into segments.
void read_batch(Batch &batch, std::int64_t done) {
  for (int i = 0; i < batch.size; ++i) {
    std::int64_t x, y;
    if (!read(x) || !read(y) || !read(batch.amounts[i]))
      fail_input("the input ends inside operation %lld of %lld",
                 static_cast<long long>(done + i + 1), static_cast<long long>(t));
    batch.paths[i].x = batch.ends[i][0] = checked_vertex(x, "operation", done + i + 1, t);
    batch.paths[i].y = batch.ends[i][1] = checked_vertex(y, "operation", done + i + 1, t);
    __builtin_prefetch(&pos[batch.paths[i].x]);
    __builtin_prefetch(&pos[batch.paths[i].y]);
  }
  for (int i = 0; i < batch.size; ++i) {
    batch.paths[i].x = pos[batch.paths[i].x];
    batch.paths[i].y = pos[batch.paths[i].y];
    __builtin_prefetch(&chain_step[batch.paths[i].x]);
    __builtin_prefetch(&chain_step[batch.paths[i].y]);
  }
  climb(batch.paths, batch.size);
}

}  // namespace

BatchReader::BatchReader() : thread(&BatchReader::run, this) {}

BatchReader::~BatchReader() {
  stopping.store(true, std::memory_order_relaxed);
  thread.join();
}

void BatchReader::run() {
  for (std::int64_t b = 0, done = 0; done < t; ++b, done += max_paths) {
    // Ahead by a full ring, the reader sleeps: the applying side needs tens of microseconds a
    // batch and holds several, and a reader spinning on a shared machine would take a core.
    while (b - consumed.load(std::memory_order_acquire) >= ring) {
      if (stopping.load(std::memory_order_relaxed)) return;
      std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    Batch &batch = batches[b % ring];
    batch.size = static_cast<int>(t - done < max_paths ? t - done : max_paths);
    try {
      read_batch(batch, done);
    } catch (...) {
      failure = std::current_exception();
      failed.store(b, std::memory_order_relaxed);
      produced.store(b + 1, std::memory_order_release);
      return;
    }
    produced.store(b + 1, std::memory_order_release);
  }
}

const Batch &BatchReader::next(std::int64_t done) {
  const std::int64_t b = done / max_paths;
  while (produced.load(std::memory_order_acquire) <= b) std::this_thread::yield();
  if (b == failed.load(std::memory_order_relaxed)) std::rethrow_exception(failure);
  return batches[b % ring];
}

void BatchReader::release() { consumed.fetch_add(1, std::memory_order_release); }
