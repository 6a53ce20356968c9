// The reading and climbing threads and their hand-over. A waiting side yields its core a while,
// then sleeps: on a shared machine, or behind a slow pipe, a thread spinning for long would take
// a core from others.
#include "segment/batches.h"

#include <chrono>
#include <thread>

#include "instance/instance.h"
#include "io/fail.h"
#include "io/number_io.h"
#include "tree/link_cut_tree.h"

namespace {

constexpr int ring = 16;
BatchSlot *slots;

// The wait of a side that has found nothing to do `spins` times in a row.
void pause(int spins) {
  if (spins < 64)
    std::this_thread::yield();
  else
    std::this_thread::sleep_for(std::chrono::microseconds(20));
}

// Without overflow: t may be as large as 2^63 - 1 (the input then ends long before).
std::int64_t batch_count() { return t / max_paths + (t % max_paths != 0); }

// Reads the operations of batch b and turns their vertices into positions.
void read_batch(Batch &batch, std::int64_t b) {
  const std::int64_t done = b * max_paths;
  batch.size = static_cast<int>(t - done < max_paths ? t - done : max_paths);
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
  }
}

}  // namespace

void claim_batches(Arena &arena) { arena.take(slots, ring); }

BatchReader::BatchReader() {
  for (int slot = 0; slot < ring; ++slot) {
    slots[slot].read.store(0, std::memory_order_relaxed);
    slots[slot].climbed.store(0, std::memory_order_relaxed);
  }
  // Small stacks: the threads need a few kilobytes, and an address-space limit counts the
  // default 8 MiB of each. The reader starts last, so that no input is taken unless all run.
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 256 * 1024);
  for (int role = 0; role <= reading; ++role) {
    roles[role] = {this, role};
    if (pthread_create(&threads[started], &attributes, run, &roles[role]) != 0) break;
    ++started;
  }
  pthread_attr_destroy(&attributes);
  threaded = started == reading + 1;
  if (!threaded) stop();
}

BatchReader::~BatchReader() { stop(); }

void BatchReader::stop() {
  stopping.store(true, std::memory_order_relaxed);
  for (; started > 0; --started) pthread_join(threads[started - 1], nullptr);
}

void *BatchReader::run(void *role) {
  const Role &mine = *static_cast<const Role *>(role);
  if (mine.role == reading)
    mine.reader->read_batches();
  else
    mine.reader->climb_batches(mine.role);
  return nullptr;
}

template <typename Done>
bool BatchReader::wait(Done done) {
  for (int spins = 0; !done(); ++spins) {
    if (stopping.load(std::memory_order_relaxed)) return false;
    pause(spins);
  }
  return true;
}

void BatchReader::read_batches() {
  for (std::int64_t b = 0; b < batch_count(); ++b) {
    if (!wait([&] { return b - consumed.load(std::memory_order_acquire) < ring; })) return;
    BatchSlot &slot = slots[b % ring];
    try {
      read_batch(slot.batch, b);
    } catch (...) {
      failure = std::current_exception();
      failed.store(b, std::memory_order_relaxed);
      slot.read.store(b + 1, std::memory_order_release);
      return;
    }
    slot.read.store(b + 1, std::memory_order_release);
  }
}

void BatchReader::climb_batches(int climber) {
  for (std::int64_t b = climber; b < batch_count(); b += climbers) {
    BatchSlot &slot = slots[b % ring];
    if (!wait([&] { return slot.read.load(std::memory_order_acquire) == b + 1; })) return;
    if (b == failed.load(std::memory_order_relaxed)) return;
    climb(slot.batch.paths, slot.batch.size);
    slot.climbed.store(b + 1, std::memory_order_release);
  }
}

const Batch &BatchReader::next(std::int64_t done) {
  const std::int64_t b = done / max_paths;
  BatchSlot &slot = slots[b % ring];
  if (!threaded) {
    read_batch(slot.batch, b);
    climb(slot.batch.paths, slot.batch.size);
    return slot.batch;
  }
  // A refused batch is read (its failure noted first) but never climbed.
  auto refused = [&] {
    return slot.read.load(std::memory_order_acquire) == b + 1 &&
           failed.load(std::memory_order_relaxed) == b;
  };
  for (int spins = 0; slot.climbed.load(std::memory_order_acquire) != b + 1 && !refused(); ++spins)
    pause(spins);
  if (refused()) std::rethrow_exception(failure);
  return slot.batch;
}

void BatchReader::release() { consumed.fetch_add(1, std::memory_order_release); }
