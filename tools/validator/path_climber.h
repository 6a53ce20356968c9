// The chain climb of each operation through the solver's tree, summed into the facts a setter
// reads. Batches of operations go to a few threads of their own while the strict pass reads on;
// O(t log n) in all, and memory for a few batches.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "tools/validator/tree_facts.h"

class PathClimber {
 public:
  // Starts up to `threads` climbers; with none to be had, add() climbs on the caller's thread.
  explicit PathClimber(int threads);
  ~PathClimber();
  PathClimber(const PathClimber &) = delete;
  PathClimber &operator=(const PathClimber &) = delete;

  // Takes the operation between vertices x and y; the solver's tree must be built.
  void add(std::int32_t x, std::int32_t y);
  // Waits for every climb, and returns the sums with the height and the heavy chains of the
  // tree on `vertices` vertices.
  TreeFacts facts(std::int64_t vertices);

 private:
  using Batch = std::vector<std::pair<std::int32_t, std::int32_t>>;  // positions of the ends

  void hand_over();
  void climb_batches(TreeFacts &sums);
  void stop();

  Batch filling;
  std::mutex lock;
  std::condition_variable waiting, room;  // for a batch, for a place in the queue
  std::deque<Batch> queue;
  bool ended = false;
  std::vector<std::thread> climbers;
  std::vector<TreeFacts> sums;  // one per climber, and one for the caller's thread
};
