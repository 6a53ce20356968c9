// Kruskal's choices, the slot order of the adjacency store, and the edge sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "graph/edge_sort.h"
#include "graph/least_tree.h"
#include "io/number_io.h"
#include "tests/support.h"

namespace {

struct TreeCase {
  const char *name;
  std::int64_t vertices, edges;
  std::string text;                              // the edges, as in the input
  std::vector<std::vector<std::int32_t>> lists;  // each vertex's slot list, in walking order
};

std::vector<std::int32_t> list_of(std::int32_t x) {
  std::vector<std::int32_t> targets;
  for (std::int32_t e = point[x]; e != 0; e = next[e]) targets.push_back(to[e]);
  return targets;
}

TEST(LeastTree, StoresTheLightestEdgesNewestSlotFirst) {
  const std::vector<TreeCase> cases = {
      {"one vertex still reads its edges", 1, 2, "1 1 4 1 1 -2", {{}}},
      {"self-loop never taken", 2, 2, "1 1 0 1 2 5", {{2}, {1}}},
      {"lighter parallel edge taken", 2, 2, "1 2 7 2 1 3", {{2}, {1}}},
      {"negative weights sort signed", 3, 3, "1 2 5 2 3 -1 1 3 -7", {{3}, {3}, {2, 1}}},
      {"newest slot first", 3, 2, "1 2 1 1 3 2", {{3, 2}, {1}, {1}}},
      {"stops after n - 1 edges", 3, 4, "1 2 1 2 3 2 1 3 3 1 1 4", {{2}, {3, 1}, {2}}},
  };
  for (const TreeCase &c : cases) {
    n = c.vertices;
    m = c.edges;
    allocate_tables();
    feed(c.text + " 99");
    least_tree.solve();
    for (std::int32_t x = 1; x <= n; ++x)
      EXPECT_EQ(list_of(x), c.lists[x - 1]) << c.name << ", vertex " << x;
    EXPECT_EQ(d, 2 * (n - 1)) << c.name;
    std::int64_t after = 0;
    EXPECT_TRUE(read(after));
    EXPECT_EQ(after, 99) << c.name << ": the edges were not read exactly";
  }
}

TEST(LeastTree, ParallelEdgeDirectionShowsWhichWasTaken) {
  n = 2;
  m = 2;
  allocate_tables();
  feed("1 2 7 2 1 3");
  least_tree.solve();
  EXPECT_EQ(to[1], 1);  // the first slot comes from the lighter edge's first endpoint, 2
  EXPECT_EQ(to[2], 2);
}

}  // namespace

TEST(EdgeSort, RadixSortsDistinctWeightsAndLeavesTiesToStdSort) {
  constexpr std::int64_t low = -9223372036854775807 - 1, high = 9223372036854775807;
  std::vector<std::vector<std::int64_t>> cases = {
      {3, 1, 2},
      {high, low, 0, -1, 1, 2048, -2048, 4194304, -4194305},
      {5, 4, 3, 2, 1, 0, -1, -2, -3, -4, -5},
      {7, 3, 7, 1},  // a tie
      {1, 1},
  };
  // Enough edges for four threads: distinct weights over all 64 bits (an odd multiplier is a
  // bijection), then the same with small weights, whose high digits all match, and with a tie.
  std::vector<std::int64_t> many(300000), small(300000);
  for (std::size_t i = 0; i < many.size(); ++i) {
    many[i] = static_cast<std::int64_t>((i + 1) * 0x9E3779B97F4A7C15u);
    small[i] = static_cast<std::int64_t>((i * 7919) % many.size()) - 1000;
  }
  cases.push_back(many);
  cases.push_back(small);
  many.back() = many.front();
  cases.push_back(many);
  for (const int threads : {1, 3, 4})
    for (const std::vector<std::int64_t> &weights : cases) {
      const std::int64_t count = static_cast<std::int64_t>(weights.size());
      std::vector<side> edges(count + 1), spare(count + 1), other_spare(count + 1);
      for (std::int64_t i = 1; i <= count; ++i)
        edges[i] = {weights[i - 1], static_cast<std::int32_t>(i), static_cast<std::int32_t>(i)};
      std::vector<side> expected = edges;
      std::sort(expected.begin() + 1, expected.end(), comp);
      const side *sorted =
          sort_edges(edges.data(), spare.data(), other_spare.data(), count, threads);
      std::int64_t wrong = 0;
      for (std::int64_t i = 1; i <= count; ++i)
        wrong +=
            sorted[i].w != expected[i].w || (weights.size() < 100 && sorted[i].u != expected[i].u);
      EXPECT_EQ(wrong, 0) << count << " edges on " << threads << " threads";
    }
}
