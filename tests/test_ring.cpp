// The ring the solve's threads hand batches on (threads/ring.h), driven by stand-in stages that
// stamp each slot: every stage must see the batch the stage before it left there, and no other
// stage write it meanwhile, for each count of lanes and span workers.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "threads/ring.h"

namespace {

// The first two fields are plain, so only the ring's enter and leave order the threads' access to
// them. The span workers share a slot at the same time, which is why their field is atomic.
struct Slot {
  std::int64_t batch = -1;
  Stage reached = Stage::combined;
  std::atomic<std::int64_t> worked{0};  // the span workers' bits, each its own
};

struct Owners {
  int lanes, workers;
};

class RingOrder : public testing::TestWithParam<Owners> {};

// One thread reads, the lanes climb, the span workers apply, and the test's own thread hands over
// and combines.
TEST_P(RingOrder, EveryStageSeesTheBatchTheStageBeforeLeft) {
  constexpr std::int64_t batches = 3000;
  const Owners owners = GetParam();
  Ring ring;
  ring.set_owners(owners.lanes, owners.workers);
  Slot slots[Ring::slots];
  std::atomic<std::int64_t> faults{0};
  // Mismatches are counted, from any thread, and judged once after the join.
  auto expect = [&](const Slot &slot, std::int64_t b, Stage reached) {
    if (slot.batch != b || slot.reached != reached) faults.fetch_add(1);
  };

  std::vector<std::thread> threads;
  threads.emplace_back([&] {
    for (std::int64_t b = 0; b < batches && ring.enter(Stage::read, b); ++b) {
      Slot &slot = slots[b % Ring::slots];
      // From the second time round, the slot must still hold the batch one full turn earlier,
      // already combined.
      if (b >= Ring::slots) expect(slot, b - Ring::slots, Stage::combined);
      slot.batch = b;
      slot.reached = Stage::read;
      slot.worked.store(0, std::memory_order_relaxed);
      ring.leave(Stage::read, b);
    }
  });
  for (int lane = 0; lane < owners.lanes; ++lane)
    threads.emplace_back([&, lane] {
      // Lanes share the batches out: with three, lane 1 takes 1, 4, 7 and so on.
      for (std::int64_t b = lane; b < batches; b += owners.lanes) {
        if (!ring.enter(Stage::climbed, b, lane)) return;
        Slot &slot = slots[b % Ring::slots];
        expect(slot, b, Stage::read);
        slot.reached = Stage::climbed;
        ring.leave(Stage::climbed, b, lane);
      }
    });
  for (int worker = 0; worker < owners.workers; ++worker)
    threads.emplace_back([&, worker] {
      // Every worker visits every batch, with no upper bound: only stop() ends this loop. The
      // stage is left at handed, since the other workers still check it.
      for (std::int64_t b = 0; ring.enter(Stage::applied, b, worker); ++b) {
        Slot &slot = slots[b % Ring::slots];
        expect(slot, b, Stage::handed);
        slot.worked.fetch_or(std::int64_t{1} << worker, std::memory_order_relaxed);
        ring.leave(Stage::applied, b, worker);
      }
    });

  for (std::int64_t b = 0; b < batches; ++b) {
    ASSERT_TRUE(ring.enter(Stage::handed, b));
    Slot &slot = slots[b % Ring::slots];
    expect(slot, b, Stage::climbed);
    slot.reached = Stage::handed;
    // Without workers nobody waits between the two stages, so this thread goes straight on to
    // combined.
    if (owners.workers > 0) {
      ring.leave(Stage::handed, b);
      ASSERT_TRUE(ring.enter(Stage::combined, b));
    }
    // One bit per worker: 5 workers give 31, none gives 0.
    const std::int64_t all = (std::int64_t{1} << owners.workers) - 1;
    if (slot.worked.load(std::memory_order_relaxed) != all) faults.fetch_add(1);
    slot.reached = Stage::combined;
    ring.leave(Stage::combined, b);
  }
  // Must come before the joins, as the workers are waiting for a batch that is never handed over.
  ring.stop();
  for (std::thread &thread : threads) thread.join();
  EXPECT_EQ(faults.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Owners, RingOrder,
                         testing::Values(Owners{1, 0}, Owners{1, 2}, Owners{3, 0}, Owners{2, 5},
                                         Owners{Ring::most_lanes, Ring::most_workers}),
                         [](const testing::TestParamInfo<Owners> &owners) {
                           return std::to_string(owners.param.lanes) + "Lanes" +
                                  std::to_string(owners.param.workers) + "Workers";
                         });

}  // namespace
