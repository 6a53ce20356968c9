// Heavy children, chain tops and positions on the trees where the choices show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/least_tree.h"
#include "tests/support.h"
#include "tests/test_probe.h"
#include "tree/link_cut_tree.h"

namespace {

struct DecompositionCase {
  const char *name;
  std::int64_t vertices;
  std::string edges;  // weights rise in input order, so Kruskal takes the edges in that order
  std::vector<std::int32_t> pos, top, son, father;  // for vertices 1 to n
};

template <typename Table>
std::vector<std::int32_t> column(const Table &table) {
  return std::vector<std::int32_t>(table + 1, table + n + 1);
}

TEST(LinkCutTree, DecomposesAsTheSlotOrderDictates) {
  const std::vector<DecompositionCase> cases = {
      {"single vertex", 1, "", {1}, {1}, {0}, {0}},
      {"path", 3, "1 2 1 2 3 2", {1, 2, 3}, {1, 1, 1}, {2, 3, 0}, {0, 1, 2}},
      {"star: on a tie the newest slot, first in list order, is heavy",
       3,
       "1 2 1 1 3 2",
       {1, 3, 2},
       {1, 2, 1},
       {3, 0, 0},
       {0, 1, 1}},
      {"star of three",
       4,
       "1 2 1 1 3 2 1 4 3",
       {1, 4, 3, 2},
       {1, 2, 3, 1},
       {4, 0, 0, 0},
       {0, 1, 1, 1}},
      {"larger later subtree takes over",
       4,
       "1 2 1 2 4 2 1 3 3",
       {1, 2, 4, 3},
       {1, 1, 3, 1},
       {2, 4, 0, 0},
       {0, 1, 1, 2}},
  };
  for (const DecompositionCase &c : cases) {
    build_tree(c.vertices, c.edges);
    EXPECT_EQ(column(pos), c.pos) << c.name;
    EXPECT_EQ(column(top), c.top) << c.name;
    EXPECT_EQ(column(TestProbe::heavy_children()), c.son) << c.name;
    EXPECT_EQ(column(father), c.father) << c.name;
    EXPECT_EQ(order, n) << c.name;
    for (std::int32_t x = 1; x <= n; ++x) EXPECT_EQ(leaf[pos[x]], x) << c.name;
  }
}

}  // namespace
