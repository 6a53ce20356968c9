// Kruskal's choices and the slot order of the adjacency store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
