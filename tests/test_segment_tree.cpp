// The path operations' parts: the climb's segments on small hand-built trees, one descent for
// many segments against one descent per segment, and which regime an instance takes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "driver/driver.h"
#include "graph/least_tree.h"
#include "io/fail.h"
#include "io/number_io.h"
#include "io/trace.h"
#include "segment/batches.h"
#include "segment/chain_climb.h"
#include "segment/operation_loop.h"
#include "segment/segment_tree.h"
#include "tests/regimes.h"
#include "tests/seam_guards.h"
#include "tests/support.h"
#include "tests/test_probe.h"
#include "threads/plan.h"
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
  load_chain_steps(nodes.data(), 1);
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

// One path of the given segments, their nodes left out.
Path path_of(const std::vector<Segment> &segments) {
  Path path;
  path.count = 0;
  for (const Segment &segment : segments) path.segments[path.count++] = segment;
  return path;
}

void build_tree(const DescentCase &c) {
  n = static_cast<std::int64_t>(c.values.size());
  m = n - 1;
  allocate_tables();
  for (std::int32_t p = 1; p <= n; ++p) {
    init[p] = c.values[p - 1];
    leaf[p] = p;
  }
  segment_tree.build(1, 1);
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

    build_tree(c);
    const std::int64_t fused = segment_tree.span(0).apply(path_of(segments), c.z);
    const std::vector<std::int64_t> after_fused = TestProbe::segment_tree_nodes();

    build_tree(c);
    std::int64_t separate = sentinel;
    for (const Segment &segment : segments)
      separate = max(separate, segment_tree.span(0).apply(path_of({segment}), c.z));
    EXPECT_EQ(TestProbe::segment_tree_nodes(), after_fused) << c.name;
    EXPECT_EQ(separate, fused) << c.name;
  }
}

// Random operations over values that wrap, applied in batches to the tree cut into parts, part
// by part as their threads would: each part's nodes, the nodes above and every operation's
// largest value end as the whole tree's. More operations than a part keeps roots for.
TEST(SegmentTree, PartsLeaveEveryNodeAsTheWholeTree) {
  constexpr std::int64_t top = 9223372036854775807;
  for (const std::int32_t vertices : {5, 1001}) {
    std::mt19937_64 random(vertices);
    std::vector<std::int64_t> values(vertices);
    for (std::int64_t &value : values) value = static_cast<std::int64_t>(random());
    std::vector<std::int64_t> amounts;
    std::vector<std::vector<Ends>> paths;
    for (int i = 0; i < 3000; ++i) {
      // A few disjoint segments, some of a single position, one now and then the whole range.
      std::vector<Ends> ends;
      std::int32_t at = 1 + static_cast<std::int32_t>(random() % 3);
      while (at <= vertices && ends.size() < 6) {
        const std::int32_t last = std::min<std::int32_t>(
            vertices, at + static_cast<std::int32_t>(random() % (vertices / 3 + 1)));
        ends.push_back({at, last});
        at = last + 2 + static_cast<std::int32_t>(random() % (vertices / 4 + 1));
      }
      if (i % 50 == 0) ends = {{1, vertices}};
      paths.push_back(ends);
      amounts.push_back(i % 7 == 0 ? top : static_cast<std::int64_t>(random() >> (i % 40)));
    }
    std::vector<std::int64_t> whole_bests, whole_nodes, whole_largest;
    for (const int parts : {1, 2, 4, SEGMENT_TREE::max_parts}) {
      build_tree({"random", values, {}, 0});
      segment_tree.build(parts, parts);
      const std::int32_t *leaf_node = segment_tree.node_of_position();
      auto batch = std::make_unique<Batch>();
      std::vector<std::int64_t> bests;
      for (std::size_t done = 0; done < paths.size(); done += max_paths) {
        batch->admitted = batch->size =
            static_cast<int>(std::min<std::size_t>(max_paths, paths.size() - done));
        for (int i = 0; i < batch->size; ++i) {
          std::vector<Segment> segments;
          for (const Ends &ends : paths[done + i])
            segments.push_back(
                {ends.first, ends.second, leaf_node[ends.first], leaf_node[ends.second], 0});
          batch->paths[i] = path_of(segments);
          batch->amounts[i] = amounts[done + i];
        }
        for (int part = 0; part < segment_tree.span_count(); ++part)
          apply_batch(segment_tree, part, *batch);
        for (int i = 0; i < batch->size; ++i)
          bests.push_back(segment_tree.combine(*batch, i, static_cast<std::int64_t>(done) + i));
      }
      const std::vector<std::int64_t> nodes = TestProbe::segment_tree_nodes();
      if (parts == 1) {
        whole_bests = bests;
        whole_nodes = nodes;
        whole_largest = {segment_tree.largest()};
        continue;
      }
      EXPECT_EQ(segment_tree.span_count(), std::min(parts, vertices == 5 ? 4 : parts));
      EXPECT_EQ(bests, whole_bests) << vertices << " positions, " << parts << " parts";
      EXPECT_EQ(nodes, whole_nodes) << vertices << " positions, " << parts << " parts";
      EXPECT_EQ(std::vector<std::int64_t>{segment_tree.largest()}, whole_largest);
    }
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
    EXPECT_EQ(test_seam.regime_taken, c.taken) << c.name;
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

// A file is read again as it is, and a pipe out of the bytes kept on the way: both may take the
// fast regime. A pipe whose operations pass what the reader keeps takes the exact one, and is
// then read from the kept bytes on and from the pipe after them.
TEST(Regime, FollowsHowTheInputCanBeRead) {
  // Over a megabyte of operations, so that the kept bytes span several reads.
  const std::string large = generate("--n=2000 --t=100000 --seed=8");
  for (const std::string *instance : {&two_readings, &large}) {
    const std::string answer = solve_in_regime(*instance, Regime::exact);
    feed_through_file(*instance);
    EXPECT_EQ(solve_what_was_fed(), answer);
    EXPECT_EQ(test_seam.regime_taken, Regime::fast);
    for (std::size_t limit : {std::size_t{64} << 20, std::size_t{100000}, std::size_t{0}}) {
      const KeptLimit kept(limit);
      std::thread writer = feed_through_pipe(*instance);
      EXPECT_EQ(solve_what_was_fed(), answer) << limit;
      writer.join();
      const bool all_kept = instance->size() < limit;
      EXPECT_EQ(test_seam.regime_taken, all_kept ? Regime::fast : Regime::exact) << limit;
    }
  }
}

// Many operations with small amounts, then one that passes the bound: the fast regime has run
// far (several batches) before the exact one starts again from the first operation.
std::string passes_the_bound_late() {
  std::string text = "3 2 300\n1 -2 3\n1 2 1\n2 3 2\n";
  for (int i = 1; i < 300; ++i)
    text += std::to_string(i % 3 + 1) + " " + std::to_string(i % 2 + 2) + " " +
            std::to_string(i % 7 - 3) + "\n";
  return text + "1 3 2305843009213693951\n";
}

// Reads every line the trace file holds.
std::string read_back(std::FILE *file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  return text;
}

// The exact regime's answer and trace for `instance`, against a run that decides, fed by `feed`.
void expect_restart_as_exact(const std::string &instance, const std::function<void()> &feed,
                             const char *how) {
  std::FILE *exact_trace = std::tmpfile(), *decided_trace = std::tmpfile();
  trace = exact_trace;
  const std::string answer = solve_in_regime(instance, Regime::exact);
  trace = decided_trace;
  feed();
  EXPECT_EQ(solve_what_was_fed(), answer) << how;
  trace = nullptr;
  EXPECT_EQ(test_seam.regime_taken, Regime::exact) << how;
  const std::string lines = read_back(exact_trace);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 300) << how;
  EXPECT_EQ(read_back(decided_trace), lines) << how;
  std::fclose(exact_trace);
  std::fclose(decided_trace);
}

// The trace comes out once and in order, the abandoned attempt's lines included only once.
TEST(Regime, AnAmountPassingTheBoundRestartsInTheExactRegime) {
  const std::string instance = passes_the_bound_late();
  expect_restart_as_exact(
      instance, [&] { feed(instance); }, "in memory");
  expect_restart_as_exact(
      instance, [&] { feed_through_file(instance); }, "from a file");
  std::thread writer;
  expect_restart_as_exact(
      instance, [&] { writer = feed_through_pipe(instance); }, "through a pipe");
  writer.join();
}

// Each thread count hands the batches on in its own way (none, a reader that climbs too, one
// climber, two, then the fast structure's spans, two to five, and the segment tree's parts, two
// (read by the caller on two threads), four and eight, the caller applying one of them and a
// thread each the others; the climb's records are loaded on as many threads up to eight): all
// give the single thread's answers and refusals, a restart included.
class ThreadCount : public testing::TestWithParam<int> {};

TEST_P(ThreadCount, GivesTheSingleThreadsAnswers) {
  const std::string fast = generate("--n=9000 --t=20000 --seed=12");
  const std::string wide = generate(
      "--n=9000 --t=20000 --seed=13 --vmin=-4611686018427387904 --vmax=4611686018427387904 "
      "--zmin=-4611686018427387904 --zmax=4611686018427387904");
  // Passes the bound at its last operation, after enough batches to be cut into spans.
  std::string late = generate("--n=2000 --t=3000 --seed=14");
  late.replace(late.find(" 3000\n"), 6, " 3001\n");
  late += "\n1 2 2305843009213693951\n";
  // Each ends inside its last operation, many batches in.
  const std::string cut = fast.substr(0, fast.find_last_of(' '));
  const std::string wide_cut = wide.substr(0, wide.find_last_of(' '));
  std::vector<std::string> expected;
  std::FILE *exact_trace = std::tmpfile(), *threaded_trace = std::tmpfile();
  {
    const SeamGuard<int> one(thread_limit, 1);
    for (const std::string *instance : {&fast, &wide})
      expected.push_back(solve_in_regime(*instance, Regime::exact));
    trace = exact_trace;
    expected.push_back(solve_in_regime(late, Regime::exact));
  }
  const SeamGuard<int> threads(thread_limit, GetParam());
  trace = nullptr;
  EXPECT_EQ(solve_in_process(fast), expected[0]);
  EXPECT_EQ(test_seam.regime_taken, Regime::fast);
  EXPECT_EQ(solve_in_process(wide), expected[1]);
  EXPECT_EQ(test_seam.regime_taken, Regime::exact);
  trace = threaded_trace;
  EXPECT_EQ(solve_in_process(late), expected[2]);
  trace = nullptr;
  EXPECT_EQ(read_back(threaded_trace), read_back(exact_trace));
  std::fclose(exact_trace);
  std::fclose(threaded_trace);
  for (const std::string *instance : {&cut, &wide_cut}) {
    std::string refusal;
    try {
      solve_in_process(*instance);
    } catch (const Refusal &refused) {
      refusal = refused.what();
    }
    EXPECT_EQ(refusal, "9.in: the input ends inside operation 20000 of 20000");
  }
}

INSTANTIATE_TEST_SUITE_P(Batches, ThreadCount, testing::Values(1, 2, 3, 4, 5, 7, 9, 11, 16));

// The plan keeps a default solve within the processors, and past six threads only for a solve
// long enough to have probed the host; it never lets waiting threads poll where the solve's
// threads outnumber them: those sleep at once. Whether a second thread runs is known without the
// probe, and is what the plan gives.
TEST(ThreadPlan, NeverPollsWithMoreThreadsThanProcessors) {
  const int usable = usable_processors();
  const std::vector<int> limits = {0, 1, usable + 1};
  for (const int limit : limits) {
    const SeamGuard<int> threads(thread_limit, limit);
    start_watching(1000);
    const int planned = solve_threads();
    if (limit == 0) {
      EXPECT_GE(planned, 1);
      EXPECT_LE(planned, std::min(usable, most_unproven_threads));
      start_watching(1000000);
      const int probed = solve_threads();
      EXPECT_LE(probed, std::min(usable, most_default_threads));
      // Asked after the plan, so that both see the same watch of a machine other tests load.
      EXPECT_EQ(second_thread_planned(), probed >= 2);
    } else {
      EXPECT_EQ(planned, limit);
      EXPECT_EQ(second_thread_planned(), limit >= 2);
    }
    if (limit > usable) {
      EXPECT_EQ(wait_polling().count(), 0);
    }
  }
}

TEST(Regime, ExactRegimeKeepsTheWrappedShapeOfTheRoot) {
  // The root covers both vertices and wraps: its maximum is no vertex's value.
  EXPECT_EQ(solve_in_process("2 1 1\n9223372036854775807 0\n1 2 1\n1 2 1"),
            "-147483633\n-9223372036854775808");
  EXPECT_EQ(test_seam.regime_taken, Regime::exact);
}

}  // namespace
