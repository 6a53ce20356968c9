// The path operations' parts: the climb's segments on small hand-built trees, one descent for
// many segments against one descent per segment, and which regime an instance takes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "driver/driver.h"
#include "graph/least_tree.h"
#include "io/fail.h"
#include "io/number_io.h"
#include "segment/chain_climb.h"
#include "segment/path_operations.h"
#include "segment/segment_tree.h"
#include "tests/regimes.h"
#include "tests/support.h"
#include "tree/link_cut_tree.h"

namespace {

using Ends = std::pair<std::int32_t, std::int32_t>;  // the vertices at a segment's two ends

struct ClimbCase {
  std::int32_t x, y;
  std::vector<Ends> segments;  // in position order
};

struct TreeCase {
  const char *name;
  std::int64_t vertices;
  std::string edges;  // weights rise in input order, so Kruskal takes the edges in that order
  std::vector<ClimbCase> climbs;
};

// Decomposes the tree and gives position p the node 10p, so that the copied nodes show.
void decompose(const TreeCase &c) {
  build_tree(c.vertices, c.edges);
  std::vector<std::int32_t> nodes(n + 1);
  for (std::int32_t p = 0; p <= n; ++p) nodes[p] = 10 * p;
  load_chain_steps(nodes.data());
}

TEST(ChainClimb, CutsPathsIntoTheirChainSegments) {
  // The first tree's chains, by position: 1 2 5 6 (top 1), 3 4 (top 3), 8, 7; both last chains
  // hang from vertex 1, so their tops are equally deep.
  const std::vector<TreeCase> trees = {
      {"two levels of chains",
       8,
       "1 2 1 2 3 2 3 4 3 2 5 4 5 6 5 1 7 6 1 8 7",
       {{4, 7, {{1, 2}, {3, 4}, {7, 7}}},
        {6, 4, {{2, 6}, {3, 4}}},
        {7, 8, {{1, 1}, {8, 8}, {7, 7}}},
        {3, 3, {{3, 3}}},
        {6, 1, {{1, 6}}}}},
      {"path", 4, "1 2 1 2 3 2 3 4 3", {{4, 2, {{2, 4}}}, {1, 1, {{1, 1}}}}},
      {"star",
       4,
       "1 2 1 1 3 2 1 4 3",
       {{2, 3, {{1, 1}, {3, 3}, {2, 2}}}, {4, 2, {{1, 4}, {2, 2}}}}},
  };
  for (const TreeCase &tree : trees) {
    decompose(tree);
    for (const ClimbCase &c : tree.climbs) {
      Path path;
      path.x = pos[c.x];
      path.y = pos[c.y];
      climb(&path, 1);
      std::vector<Ends> found;
      for (int i = 0; i < path.count; ++i) {
        const Segment &segment = path.segments[i];
        found.push_back({leaf[segment.first], leaf[segment.last]});
        EXPECT_EQ(segment.first_node, 10 * segment.first) << tree.name;
        EXPECT_EQ(segment.last_node, 10 * segment.last) << tree.name;
      }
      EXPECT_EQ(found, c.segments) << tree.name << ": path " << c.x << " to " << c.y;
    }
  }
}

struct DescentCase {
  const char *name;
  std::vector<std::int64_t> values;  // by position
  std::vector<Ends> segments;        // positions, sorted and disjoint
  std::int64_t z;
};

// Every node's value and pending addition.
std::vector<std::int64_t> nodes_of_tree() {
  std::int64_t width = 1;
  while (width < n) width <<= 1;
  std::vector<std::int64_t> state;
  for (std::int64_t k = 1; k < 2 * width; ++k) {
    state.push_back(segment_tree.tree[k].val);
    state.push_back(segment_tree.tree[k].col);
  }
  return state;
}

void build_tree(const DescentCase &c) {
  n = static_cast<std::int64_t>(c.values.size());
  m = n - 1;
  allocate_tables();
  for (std::int32_t p = 1; p <= n; ++p) {
    init[p] = c.values[p - 1];
    leaf[p] = p;
  }
  segment_tree.build(1, 1, static_cast<std::int32_t>(n));
}

TEST(SegmentTree, OneDescentForManySegmentsLeavesWhatSeparateDescentsLeave) {
  constexpr std::int64_t top = 9223372036854775807;
  const std::vector<DescentCase> cases = {
      {"one segment", {5, -3, 8, 1, 0}, {{2, 4}}, 7},
      {"segments on both sides of the root's split", {1, 2, 3, 4, 5, 6, 7}, {{1, 2}, {5, 7}}, -4},
      {"a segment over the split between others",
       {9, 8, 7, 6, 5, 4, 3, 2, 1},
       {{1, 1}, {3, 6}, {8, 8}, {9, 9}},
       2},
      {"single positions side by side", {0, 0, 0, 0, 0, 0}, {{2, 2}, {3, 3}, {4, 4}}, 1},
      {"the whole range", {-5, -6, -7}, {{1, 3}}, -2147483647},
      {"values that wrap", {top, top - 1, 0, top, -top}, {{1, 2}, {4, 5}}, top},
  };
  for (const DescentCase &c : cases) {
    std::vector<Segment> segments;
    for (const Ends &ends : c.segments) segments.push_back({ends.first, ends.second, 0, 0, 0});
    const std::int32_t last = static_cast<std::int32_t>(c.values.size());

    build_tree(c);
    std::int64_t fused = sentinel;
    segment_tree.modify_segments(1, 1, last, segments.data(), static_cast<int>(segments.size()),
                                 c.z, fused);
    const std::vector<std::int64_t> after_fused = nodes_of_tree();

    build_tree(c);
    std::int64_t separate = sentinel;
    for (const Segment &segment : segments)
      segment_tree.modify(1, 1, last, segment.first, segment.last, c.z, separate);
    EXPECT_EQ(nodes_of_tree(), after_fused) << c.name;
    EXPECT_EQ(separate, fused) << c.name;
  }
}

struct RegimeCase {
  const char *name;
  std::string input;
  Regime taken;
};

TEST(Regime, FastExactlyWhenNoValueCanWrap) {
  const std::string path = "2 1 ";
  const std::vector<RegimeCase> cases = {
      {"small values", path + "2\n5 -5\n1 2 1\n1 2 3\n2 2 -9", Regime::fast},
      {"no operations", path + "0\n-7 7\n1 2 1", Regime::fast},
      {"largest value just below 2^61", path + "0\n2305843009213693951 0\n1 2 1", Regime::fast},
      {"value of 2^61", path + "0\n2305843009213693952 0\n1 2 1", Regime::exact},
      {"value of -2^61", path + "0\n0 -2305843009213693952\n1 2 1", Regime::exact},
      {"smallest 64-bit value", path + "0\n0 -9223372036854775808\n1 2 1", Regime::exact},
      {"amounts summing to just below 2^61",
       path + "2\n1 0\n1 2 1\n1 1 -1152921504606846975\n2 2 1152921504606846975", Regime::fast},
      {"amounts summing to 2^61 with the value",
       path + "2\n2 0\n1 2 1\n1 1 -1152921504606846975\n2 2 1152921504606846975", Regime::exact},
      {"amounts far beyond the limit",
       path + "3\n0 0\n1 2 1\n1 2 9223372036854775807\n"
              "1 2 9223372036854775807\n1 2 9223372036854775807",
       Regime::exact},
  };
  for (const RegimeCase &c : cases) {
    const std::string exact = solve_in_regime(c.input, Regime::exact);
    EXPECT_EQ(solve_in_process(c.input), exact) << c.name;
    EXPECT_EQ(regime_taken, c.taken) << c.name;
  }
}

TEST(Regime, InputEndingInsideTheOperationsIsRefusedAsInTheExactRegime) {
  const std::string input = "2 1 3\n1 2\n1 2 1\n1 2 5\n2 2";
  std::string exact, decided;
  try {
    solve_in_regime(input, Regime::exact);
  } catch (const Refusal &refusal) {
    exact = refusal.what();
  }
  try {
    solve_in_process(input);
  } catch (const Refusal &refusal) {
    decided = refusal.what();
  }
  EXPECT_EQ(exact, "9.in: the input ends inside operation 2 of 3");
  EXPECT_EQ(decided, exact);
}

// An instance that can take the fast regime, its last amount 1 a line end before its end.
const std::string two_readings = "2 1 2\n0 0\n1 2 1\n1 2 1\n1 2 1\n";

// Feeds `text` to the in-process reader through a pipe, written by a thread of its own, so that
// the pipe's capacity does not matter; join the thread once the text is read.
std::thread feed_through_pipe(const std::string &text) {
  int ends[2];
  if (pipe(ends) != 0) ADD_FAILURE() << "pipe failed";
  input.bind(ends[0], "9.in");
  return std::thread([&text, ends] {
    for (std::size_t sent = 0; sent < text.size();) {
      const ssize_t wrote = write(ends[1], text.data() + sent, text.size() - sent);
      if (wrote <= 0) break;
      sent += static_cast<std::size_t>(wrote);
    }
    close(ends[1]);
  });
}

// A file is read twice as it is, and a pipe out of the bytes kept on the way: both may take the
// fast regime. A pipe whose operations pass what the reader keeps takes the exact one, and is
// then read from the kept bytes on and from the pipe after them. A file whose amounts grow
// between the two readings no longer meets the bound.
TEST(Regime, FollowsHowTheInputCanBeRead) {
  // Over a megabyte of operations, so that the kept bytes span several reads.
  const std::string large = generate("--n=2000 --t=100000 --seed=8");
  for (const std::string *instance : {&two_readings, &large}) {
    const std::string answer = solve_in_regime(*instance, Regime::exact);
    feed_through_file(*instance);
    EXPECT_EQ(solve_what_was_fed(), answer);
    EXPECT_EQ(regime_taken, Regime::fast);
    for (std::size_t limit : {std::size_t{64} << 20, std::size_t{100000}, std::size_t{0}}) {
      input.kept_limit = limit;
      std::thread writer = feed_through_pipe(*instance);
      EXPECT_EQ(solve_what_was_fed(), answer) << limit;
      writer.join();
      const bool all_kept = instance->size() < limit;
      EXPECT_EQ(regime_taken, all_kept ? Regime::fast : Regime::exact) << limit;
    }
    input.kept_limit = std::size_t{64} << 20;
  }

  feed_through_file(two_readings);
  input.before_rewind = [](int descriptor) {
    const off_t last_amount = static_cast<off_t>(two_readings.size() - 2);
    if (pwrite(descriptor, "9", 1, last_amount) != 1) ADD_FAILURE() << "cannot change the file";
  };
  std::string refusal;
  try {
    solve_what_was_fed();
  } catch (const Refusal &refused) {
    refusal = refused.what();
  }
  input.before_rewind = nullptr;
  EXPECT_EQ(refusal, "9.in: cannot be read again: it changed while it was being read");
}

TEST(Regime, ExactRegimeKeepsTheWrappedShapeOfTheRoot) {
  // The root covers both vertices and wraps: its maximum is no vertex's value.
  EXPECT_EQ(solve_in_process("2 1 1\n9223372036854775807 0\n1 2 1\n1 2 1"),
            "-147483633\n-9223372036854775808");
  EXPECT_EQ(regime_taken, Regime::exact);
}

}  // namespace
