// Range-add, range-maximum segment tree over positions 1 to n with pending additions: the exact
// regime's structure. O(n) build, O(log n) per chain segment.
//
// Contract. Once a value wraps past the 64-bit limits, the answer depends on this tree's exact
// shape (node 1 covers 1 to n, split at (l + r) >> 1), on which nodes hold which pending
// additions, and on each segment being added to and then read at once: a node's maximum is
// taken over wrapped sums, and another shape takes it over other sums. On the path 1-2 with
// values 2^63 - 1 and 0, the one operation "1 2 1" covers the root, whose maximum 2^63 - 1 wraps
// to -2^63: the path reports the sentinel and the answer is -147483633 and
// -9223372036854775808, while the vertices now hold -2^63 and 1, so a structure that kept them
// apart would answer 1 and 1. Shape, split and pending scheme therefore stay fixed here. When no
// value can wrap, every node holds a true maximum and any correct structure gives the same numbers:
// that is the fast regime (segment/chain_forest.h), which is free to differ in everything but the
// answer.
#pragma once

#include <cstdint>

#include "instance/arena.h"
#include "instance/instance.h"
#include "io/test_seam.h"
#include "segment/batches.h"
#include "segment/chain_climb.h"

// Start of every partial maximum: the largest value a path reports is never below this.
constexpr std::int64_t sentinel = -2147483647;

// Signed overflow is undefined in C++; the additions wrap modulo 2^64 through unsigned values.
inline std::int64_t plus(std::int64_t a, std::int64_t b) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

inline std::int64_t max(std::int64_t a, std::int64_t b) { return a > b ? a : b; }

// The interface both regimes' structures share (segment/chain_forest.h is the other), which the
// operation loop (segment/operation_loop.h) drives.
//
// The tree may be cut into parts: the subtrees at one depth, each applied by a thread of its own.
// A node's state depends only on the additions pushed into it and the descents that reach it, so
// the nodes of a part see the same events whichever thread applies them; the part follows the
// pending additions of its ancestors itself, which take nothing from below. The nodes above the
// parts then need only the parts' roots after each operation, and the caller works them out when
// it combines the parts' maxima: every node ends as the whole tree's would.
class SEGMENT_TREE {
 public:
  static constexpr int max_depth = 3;  // of the parts' roots
  static constexpr int max_parts = 1 << max_depth;
  static_assert(max_parts <= max_spans, "each part is a span of the batches");

  class alignas(64) Part {
   public:
    // Adds z along the path's sorted, disjoint segments where the descent reaches this part, and
    // returns the largest value of a node of the part lying wholly inside one of them, or the
    // sentinel when that is larger.
    std::int64_t apply(const Path &path, std::int64_t z);

    // Starts loading the nodes that apply() will touch for the path's segments: the ancestors of
    // the segments' end leaves within the part, whose siblings share their cache lines; the top
    // levels stay cached anyway. Forced inline: out of line, GCC finds a function that only
    // prefetches to be pure and drops the calls, whose result is unused.
    __attribute__((always_inline)) void prefetch(const Path &path) const {
      constexpr int levels = 10;
      for (int i = 0; i < path.count; ++i) {
        const Segment &segment = path.segments[i];
        const std::int32_t first_leaf = holds(segment.first) ? segment.first_node : 0;
        const std::int32_t last_leaf = holds(segment.last) ? segment.last_node : 0;
        for (int up = 0; up < levels; ++up) {
          __builtin_prefetch(&tree[first_leaf >> up], 1);
          __builtin_prefetch(&tree[last_leaf >> up], 1);
        }
      }
    }

   private:
    friend class SEGMENT_TREE;
    friend struct TestProbe;

    struct node {
      std::int64_t val;  // maximum of the node's range, its own pending addition counted
      std::int64_t col;  // addition counted here but not yet passed to the children

      // Adds z to the whole range: to the maximum, and pending for the children.
      void add(std::int64_t z) {
        col = plus(col, z);
        val = plus(val, z);
      }
    };
    struct Ancestor {
      std::int32_t first, last;  // its range
      std::int64_t col;          // its pending addition, as the whole tree's node holds it
    };
    // The roots after this many operations are kept: a part applies at most the ring's
    // lookahead of batches past the one whose operations the caller combines.
    static constexpr int history = Ring::slots * max_paths;
    static_assert(history >= (Ring::lookahead + 1) * max_paths,
                  "the roots of every batch handed ahead are kept");

    bool holds(std::int32_t position) const { return position >= first && position <= last; }

    // Heap-numbered from node 1, the part's root, covering first to last: the children of k are
    // 2k and 2k + 1, split at (l + r) >> 1 as in the whole tree, so the parent of k is k / 2.
    // Siblings share a cache line. A range of length L is ceil(log2 L) levels deep, so every
    // node number is below 2 * bit_ceil(L).
    node *tree;
    std::int32_t first, last;
    int depth;  // of the root in the whole tree, whose root heads `above`
    Ancestor above[max_depth];
    std::int64_t applied;              // operations so far
    std::int64_t root_after[history];  // the root's value after operation `applied` - history on

    void build(std::int32_t k, std::int32_t l, std::int32_t r, std::int32_t *leaf_node);

    // Adds z to every position a to b of one segment that meets node k (range l to r), and folds
    // into best the value of each node it covers, that is each node lying wholly inside a to b.
    // It leaves every node as the recursive range addition followed by the recursive range
    // maximum would, and best as the larger of best and that maximum.
    void modify(std::int32_t k, std::int32_t l, std::int32_t r, std::int32_t a, std::int32_t b,
                std::int64_t z, std::int64_t &best);

    // The same for the sorted, disjoint segments of one path, all meeting node k, in one descent.
    void modify_segments(std::int32_t k, std::int32_t l, std::int32_t r, const Segment *segments,
                         int count, std::int64_t z, std::int64_t &best);

    void update(std::int32_t k) { tree[k].val = max(tree[2 * k].val, tree[2 * k + 1].val); }
    void push_col(std::int32_t k);
    // Recomputes k and its ancestors up to, not including, stop (0 for the root).
    void raise(std::int32_t k, std::int32_t stop);
    void walk_left(std::int32_t k, std::int32_t l, std::int32_t r, std::int32_t a, std::int64_t z,
                   std::int64_t &best);
    void walk_right(std::int32_t k, std::int32_t l, std::int32_t r, std::int32_t b, std::int64_t z,
                    std::int64_t &best);
    void cover(std::int32_t k, std::int64_t z, std::int64_t &best) {
      tree[k].add(z);
      best = max(best, tree[k].val);
    }
  };

  // Loads the values by position, applies the t operations in the regime the instance allows
  // and writes the total and the maximum (segment/path_operations.cpp).
  void solve();
  // Places the parts' nodes and leaf_node.
  void claim(Arena &arena);
  // Loads the values by position from the vertex values, the tree cut into `parts` subtrees (a
  // power of two up to max_parts, and at most n), on up to `threads` threads.
  void build(int parts, int threads);
  // The leaf node of each position within its part, which the climb copies into the segments as
  // their nodes.
  const std::int32_t *node_of_position() const { return leaf_node; }

  int span_count() const { return part_count; }
  Part &span(int number) { return parts[number]; }
  // The parts read the paths' segments themselves.
  void lay_out_pieces(Batch &) const {}

  // Operation `number`'s largest value, batch.paths[i] and batch.amounts[i], from the parts'
  // rows of best, once they have applied it: works out the nodes above the parts too.
  std::int64_t combine(const Batch &batch, int i, std::int64_t number);

  // The largest value over all positions: a query over the whole range returns the root's value
  // as it stands.
  std::int64_t largest() const { return part_count == 1 ? parts[0].tree[1].val : above[1].val; }

  std::int64_t total;

 private:
  friend struct TestProbe;

  using node = Part::node;

  // The whole tree's nodes above the parts (node 1 to part_count - 1, heap-numbered), whose
  // children from part_count on are the parts' roots.
  void apply_above(std::int32_t k, std::int32_t l, std::int32_t r, const Segment *segments,
                   int count, std::int64_t z, std::int64_t &best, std::int64_t number);
  std::int64_t value(std::int32_t k, std::int64_t number) const {
    return k < part_count ? above[k].val : parts[k - part_count].root_after[number % Part::history];
  }

  node *pool;               // the parts' nodes, each part on cache lines of its own
  std::int32_t *leaf_node;  // the leaf node of each position
  int part_count = 1;
  node above[max_parts];
  Part parts[max_parts];
};

extern SEGMENT_TREE segment_tree;
