// The fast regime's chain structure against a plain array: additions and maxima over prefixes
// and ranges of chains whose lengths straddle the block and level sizes, whole and cut into
// spans, whose cuts fall anywhere in the chains; and where the spans are cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "segment/batches.h"
#include "segment/chain_forest.h"
#include "segment/span_cuts.h"
#include "tests/support.h"
#include "tree/link_cut_tree.h"

namespace {

constexpr int fan = ChainForest::fan;

// One chain of each length, laid out one after another by position; vertex p sits at position
// p. The values are random, below any bound that could wrap.
class ChainsOfLengths {
 public:
  ChainsOfLengths(const std::vector<std::int32_t> &lengths, int spans) {
    std::int32_t first = 1;
    for (const std::int32_t length : lengths) {
      tops.push_back(first);
      first += length;
    }
    n = first - 1;
    m = n - 1;
    allocate_tables();
    std::mt19937_64 random(7);
    values.assign(n + 1, 0);
    for (std::size_t c = 0; c < lengths.size(); ++c)
      for (std::int32_t p = tops[c]; p < tops[c] + lengths[c]; ++p) {
        values[p] = init[p] = static_cast<std::int64_t>(random() % 2000000001) - 1000000000;
        leaf[p] = p;
        top[p] = tops[c];
      }
    // Equal lengths, so that the cuts fall inside chains of every length.
    std::int32_t firsts[max_spans];
    for (int span = 0; span < spans; ++span)
      firsts[span] = static_cast<std::int32_t>(1 + n * span / spans);
    chain_forest.build(firsts, spans, spans);
  }

  // Adds z from position `first` to `last` of the chain that starts at chain_top, in both.
  // As a batch of one operation, cut into the spans' pieces and applied span by span.
  void add(std::int32_t chain_top, std::int32_t first, std::int32_t last, std::int64_t z) {
    batch->size = batch->admitted = 1;
    batch->amounts[0] = z;
    Path &path = batch->paths[0];
    path.count = 1;
    path.segments[0] = {first, last, chain_forest.node_of_position()[first],
                        chain_forest.node_of_position()[last], chain_top};
    std::int64_t expected = sentinel;
    for (std::int32_t p = first; p <= last; ++p) expected = std::max(expected, values[p] += z);
    chain_forest.lay_out_pieces(*batch);
    for (int span = 0; span < chain_forest.span_count(); ++span)
      chain_forest.apply_batch(span, *batch);
    ASSERT_EQ(batch->largest_best(0, chain_forest.span_count()), expected)
        << "positions " << first << " to " << last << " of the chain at " << chain_top;
  }

  // Reads every position back as a one-position addition of 0, then the largest value.
  void expect_same_values() {
    for (std::size_t c = 0; c < tops.size(); ++c) {
      const std::int32_t end = c + 1 < tops.size() ? tops[c + 1] : static_cast<std::int32_t>(n) + 1;
      for (std::int32_t p = tops[c]; p < end; ++p) add(tops[c], p, p, 0);
    }
    EXPECT_EQ(chain_forest.largest(), *std::max_element(values.begin() + 1, values.end()));
  }

  std::vector<std::int32_t> tops;
  std::vector<std::int64_t> values;  // by position
  std::unique_ptr<Batch> batch = std::make_unique<Batch>();
};

// Lengths at and around a block, two blocks, a level of blocks and two levels; a chain of one.
const std::vector<std::int32_t> lengths = {
    1,  fan - 1, fan, fan + 1,      31,       32,           33,
    63, 64,      65,  fan *fan - 1, fan *fan, fan *fan + 1, fan *fan *fan + 3,
    2};

// Spans: the whole, two and three (cuts inside chains), and the most.
class ChainForestInSpans : public testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Spans, ChainForestInSpans, testing::Values(1, 2, 3, max_spans));

TEST_P(ChainForestInSpans, RangesAtBlockBoundariesMatchAPlainArray) {
  ChainsOfLengths chains(lengths, GetParam());
  // Offsets within a chain where blocks and levels begin and end.
  const std::vector<std::int32_t> offsets = {
      0, 1, fan - 2, fan - 1, fan, fan + 1, 2 * fan, fan * fan - 1, fan * fan, fan * fan + 1};
  std::int64_t z = 1;
  for (std::size_t c = 0; c < lengths.size(); ++c) {
    std::vector<std::int32_t> ends;
    for (const std::int32_t offset : offsets)
      if (offset < lengths[c]) ends.push_back(offset);
    ends.push_back(lengths[c] - 1);
    for (const std::int32_t a : ends)
      for (const std::int32_t b : ends)
        if (a <= b) {
          chains.add(chains.tops[c], chains.tops[c] + a, chains.tops[c] + b, z);
          z = -3 * z + 1;  // both signs, growing slowly
          if (z > 1000000 || z < -1000000) z = 1;
        }
  }
  chains.expect_same_values();
}

TEST_P(ChainForestInSpans, RandomPrefixesAndRangesMatchAPlainArray) {
  ChainsOfLengths chains(lengths, GetParam());
  std::mt19937_64 random(11);
  for (int i = 0; i < 20000; ++i) {
    const std::size_t c = random() % lengths.size();
    const std::int32_t length = lengths[c];
    std::int32_t a = static_cast<std::int32_t>(random() % length);
    std::int32_t b = static_cast<std::int32_t>(random() % length);
    if (a > b) std::swap(a, b);
    if (random() % 2 == 0) a = 0;  // a climbing segment
    const std::int64_t z = static_cast<std::int64_t>(random() % 2000001) - 1000000;
    chains.add(chains.tops[c], chains.tops[c] + a, chains.tops[c] + b, z);
  }
  chains.expect_same_values();
}

// The cuts on trees of any size and shape: as many spans as asked for, up to the limit and one
// per position, each holding positions, and the same cuts on every call.
TEST(SpanCuts, CutThePositionsIntoOrderedSpansThatAreNeverEmpty) {
  struct Shape {
    const char *name;
    std::function<std::int64_t(std::int64_t, std::mt19937_64 &)> parent;  // of vertex v >= 2
  };
  const std::vector<Shape> shapes = {
      {"path", [](std::int64_t v, std::mt19937_64 &) { return v - 1; }},
      {"star", [](std::int64_t, std::mt19937_64 &) { return 1; }},
      {"random", [](std::int64_t v, std::mt19937_64 &random) {
         return 1 + static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(v - 1));
       }}};
  for (const Shape &shape : shapes)
    for (const std::int64_t vertices : {1, 2, 3, 9, 300, 5000}) {
      std::mt19937_64 random(5);
      std::string edges;
      for (std::int64_t v = 2; v <= vertices; ++v)
        edges += std::to_string(shape.parent(v, random)) + " " + std::to_string(v) + " " +
                 std::to_string(v) + " ";
      build_tree(vertices, edges);
      for (int wanted = 1; wanted <= max_spans + 1; ++wanted) {
        SCOPED_TRACE(std::string(shape.name) + ", " + std::to_string(vertices) + " vertices, " +
                     std::to_string(wanted) + " spans");
        std::int32_t firsts[max_spans], again[max_spans];
        const int count = cut_spans(wanted, firsts);
        ASSERT_EQ(count, std::min<std::int64_t>({wanted, max_spans, vertices}));
        EXPECT_EQ(firsts[0], 1);
        for (int span = 1; span < count; ++span) EXPECT_LT(firsts[span - 1], firsts[span]);
        EXPECT_LE(firsts[count - 1], vertices);
        ASSERT_EQ(cut_spans(wanted, again), count);
        EXPECT_TRUE(std::equal(firsts, firsts + count, again));
      }
    }
}

}  // namespace
