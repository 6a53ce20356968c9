// The queue is short, so the strict pass never runs far ahead of the climbers; a batch is large,
// so that handing it over costs little beside climbing it.
#include "tools/validator/path_climber.h"

#include <algorithm>
#include <system_error>

#include "segment/chain_climb.h"
#include "tree/link_cut_tree.h"

namespace {

// Sums facts about tree paths, sharing the climbing among threads. add() collects position pairs,
// hand_over() queues each full batch, and each climber takes batches and sums into a slot of its
// own, so only the queue and the ended flag need the lock. facts() climbs the last part batch,
// joins the threads and only then merges the slots.
constexpr std::size_t batch_size = 4096;

// Climbs every path of `batch`, max_paths at a time, into `sums`.
void climb_batch(const std::vector<std::pair<std::int32_t, std::int32_t>> &batch, TreeFacts &sums) {
  std::vector<Path> paths(max_paths);
  for (std::size_t done = 0; done < batch.size(); done += max_paths) {
    const int size = static_cast<int>(std::min<std::size_t>(max_paths, batch.size() - done));
    for (int i = 0; i < size; ++i) {
      paths[i].x = batch[done + i].first;
      paths[i].y = batch[done + i].second;
    }
    climb(paths.data(), size);
    for (int i = 0; i < size; ++i) {
      std::int64_t vertices = 0;
      // Both ends count: positions 5 to 9 are 5 vertices.
      for (int k = 0; k < paths[i].count; ++k)
        vertices += paths[i].segments[k].last - paths[i].segments[k].first + 1;
      sums.segments += paths[i].count;
      sums.most_segments = std::max<std::int64_t>(sums.most_segments, paths[i].count);
      sums.path_vertices += vertices;
      sums.longest_path = std::max(sums.longest_path, vertices);
    }
  }
}

}  // namespace

// sums gets its full size before a thread starts, because each climber holds a reference into it;
// slot 0 is the caller's. Fewer threads than asked for just leave slots at zero.
PathClimber::PathClimber(int threads) : sums(static_cast<std::size_t>(threads) + 1) {
  filling.reserve(batch_size);
  for (int k = 0; k < threads; ++k) {
    try {
      climbers.emplace_back([this, k] { climb_batches(sums[k + 1]); });
    } catch (const std::system_error &) {
      break;  // no more threads to be had (a process or memory limit)
    }
  }
}

PathClimber::~PathClimber() { stop(); }

void PathClimber::add(std::int32_t x, std::int32_t y) {
  filling.emplace_back(pos[x], pos[y]);
  if (filling.size() == batch_size) hand_over();
}

void PathClimber::hand_over() {
  if (climbers.empty()) {
    climb_batch(filling, sums[0]);
  } else {
    std::unique_lock<std::mutex> held(lock);
    // With 3 climbers at most 6 batches wait; beyond that the caller blocks here, which bounds the
    // memory.
    room.wait(held, [this] { return queue.size() < 2 * climbers.size(); });
    queue.push_back(std::move(filling));
    waiting.notify_one();
  }
  filling.clear();
  filling.reserve(batch_size);
}

void PathClimber::climb_batches(TreeFacts &own) {
  for (;;) {
    Batch batch;
    {
      std::unique_lock<std::mutex> held(lock);
      waiting.wait(held, [this] { return !queue.empty() || ended; });
      // Empty at this point means ended, so batches queued before stop() are still climbed.
      if (queue.empty()) return;
      batch = std::move(queue.front());
      queue.pop_front();
      room.notify_one();
    }
    // Climbed with the lock released, or the threads would take turns.
    climb_batch(batch, own);
  }
}

void PathClimber::stop() {
  {
    // The flag is set under the lock, so that a climber between its test and its wait cannot miss
    // the wake-up.
    const std::lock_guard<std::mutex> held(lock);
    ended = true;
  }
  waiting.notify_all();
  for (std::thread &climber : climbers) climber.join();
  // Lets the destructor call stop() again after facts() without joining twice.
  climbers.clear();
}

TreeFacts PathClimber::facts(std::int64_t vertices) {
  climb_batch(filling, sums[0]);
  filling.clear();
  stop();
  TreeFacts facts;
  for (const TreeFacts &part : sums) {
    facts.segments += part.segments;
    facts.most_segments = std::max(facts.most_segments, part.most_segments);
    facts.path_vertices += part.path_vertices;
    facts.longest_path = std::max(facts.longest_path, part.longest_path);
  }
  for (std::int32_t x = 1; x <= vertices; ++x) {
    facts.height = std::max<std::int64_t>(facts.height, deep[x]);
    facts.heavy_chains += top[x] == x;
  }
  return facts;
}
