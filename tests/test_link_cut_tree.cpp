// Heavy children, chain tops and positions on the trees where the choices show, and every table
// against a direct depth-first decomposition on each tree shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "graph/least_tree.h"
#include "tests/families.h"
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
    EXPECT_EQ(column(TestProbe::heavy_children().data()), c.son) << c.name;
    EXPECT_EQ(column(father), c.father) << c.name;
    EXPECT_EQ(order, n) << c.name;
    for (std::int32_t x = 1; x <= n; ++x) EXPECT_EQ(leaf[pos[x]], x) << c.name;
  }
}

// The decomposition as two depth-first walks over the adjacency store, with explicit stacks in
// place of the recursion: the first weighs the subtrees, the second numbers them, heavy child
// first and then the others in slot-list order.
struct DirectDecomposition {
  std::vector<std::int32_t> father, deep, size, son, top, pos, leaf;

  DirectDecomposition()
      : father(n + 1), deep(n + 1), size(n + 1), son(n + 1), top(n + 1), pos(n + 1), leaf(n + 1) {
    struct Frame {
      std::int32_t x, slot;
      bool heavy_done;
    };
    std::vector<char> seen(n + 1);
    std::vector<Frame> stack = {{1, point[1], false}};
    seen[1] = 1;
    size[1] = 1;
    while (!stack.empty()) {
      const std::int32_t x = stack.back().x, slot = stack.back().slot;
      if (slot == 0) {
        stack.pop_back();
        if (stack.empty()) break;
        const std::int32_t up = stack.back().x;
        size[up] += size[x];
        if (size[x] > size[son[up]]) son[up] = x;
        continue;
      }
      stack.back().slot = next[slot];
      const std::int32_t y = to[slot];
      if (seen[y]) continue;
      seen[y] = 1;
      father[y] = x;
      deep[y] = deep[x] + 1;
      size[y] = 1;
      stack.push_back({y, point[y], false});
    }
    std::fill(seen.begin(), seen.end(), 0);
    std::int32_t order = 0;
    auto visit = [&](std::int32_t x, std::int32_t chain_top) {
      seen[x] = 1;
      top[x] = chain_top;
      pos[x] = ++order;
      leaf[order] = x;
      stack.push_back({x, point[x], false});
    };
    visit(1, 1);
    while (!stack.empty()) {
      const Frame frame = stack.back();
      if (!frame.heavy_done) {
        stack.back().heavy_done = true;
        if (son[frame.x] != 0 && !seen[son[frame.x]]) visit(son[frame.x], top[frame.x]);
        continue;
      }
      if (frame.slot == 0) {
        stack.pop_back();
        continue;
      }
      stack.back().slot = next[frame.slot];
      const std::int32_t y = to[frame.slot];
      if (!seen[y] && y != son[frame.x]) visit(y, y);
    }
  }
};

// Every table the phase fills against the direct decomposition of the tree just built.
void expect_direct_decomposition(const std::string &tree) {
  const DirectDecomposition direct;
  EXPECT_EQ(column(father), column(direct.father.data())) << tree;
  EXPECT_EQ(column(deep), column(direct.deep.data())) << tree;
  EXPECT_EQ(column(TestProbe::subtree_sizes().data()), column(direct.size.data())) << tree;
  EXPECT_EQ(column(TestProbe::heavy_children().data()), column(direct.son.data())) << tree;
  EXPECT_EQ(column(top), column(direct.top.data())) << tree;
  EXPECT_EQ(column(pos), column(direct.pos.data())) << tree;
  EXPECT_EQ(column(leaf), column(direct.leaf.data())) << tree;
}

// Paths, brooms and chains are mostly runs of degree-2 vertices, which are walked; the other
// shapes are not. Sizes around the sample's spacing give runs that end at every kind of vertex.
TEST(LinkCutTree, MatchesADirectDecompositionOnEveryShape) {
  for (const char *shape : shapes)
    for (int vertices : {2, 3, 4, 40, 100, 3000})
      for (int seed = 1; seed <= 3; ++seed) {
        const std::string options = std::string("--shape=") + shape +
                                    " --n=" + std::to_string(vertices) +
                                    " --t=0 --seed=" + std::to_string(seed);
        feed(generate(options));
        read_header();
        least_tree.solve();
        link_cut_tree.solve();
        expect_direct_decomposition(options);
      }
}

// Paths numbered along themselves, from vertex 1 at one end or from vertex 1 in the middle:
// the sampled junctions fall where the numbers put them, not at random.
TEST(LinkCutTree, MatchesADirectDecompositionOnNumberedPaths) {
  const int vertices = 5000;
  for (int root_at : {1, vertices / 2}) {
    // The vertex at each place of the path, so that vertex 1 lies at place root_at.
    auto number = [&](int place) { return (place - root_at + vertices) % vertices + 1; };
    std::string edges;
    for (int i = 1; i < vertices; ++i)
      edges += std::to_string(number(i)) + " " + std::to_string(number(i + 1)) + " " +
               std::to_string(i) + "\n";
    build_tree(vertices, edges);
    expect_direct_decomposition("a path with vertex 1 at place " + std::to_string(root_at));
  }
}

}  // namespace
