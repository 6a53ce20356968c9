// The fast regime's structure: per heavy chain, its values in blocks of `fan` consecutive
// positions under a tree of fan-out `fan`, each addition kept in the entries it covers and never
// passed down. An addition touches at most two blocks per level, each in one branch-free pass
// over `fan` entries that vector instructions carry; a chain of at most `fan` positions is one
// block and needs no tree at all. O(n) build, O(fan log L / log fan) per segment of a chain of L.
//
// Used only while no value can wrap (segment/regime.h decides): with every vertex value and every
// amount so far summing to less than `bound` in magnitude, each entry holds a true maximum of
// real values, so this structure reports exactly what the segment tree would. Its arithmetic is
// plain signed arithmetic on purpose: the sanitizer build then checks that bound on every test.
// It shares the segment tree's interface (segment/segment_tree.h).
#pragma once

#include <cstdint>
#include <limits>

#include "instance/arena.h"
#include "segment/chain_climb.h"
#include "segment/segment_tree.h"

// The passes are written for the compiler to vectorise; 64-bit maxima need AVX2 for that, so
// add() has an AVX2 version too, taken where the processor has it.
#if defined(__x86_64__)
#define AVX2_TARGET __attribute__((target("avx2")))
#else
#define AVX2_TARGET
#endif

class ChainForest {
 public:
  // What the largest |vertex value| plus the sum of the |amounts| applied must stay below.
  static constexpr std::int64_t bound = std::int64_t{1} << 61;
  // The maximum of no entries: below every real value (above -bound) even with every amount
  // added, and far enough from the 64-bit limit that subtracting them cannot wrap.
  static constexpr std::int64_t below_all = -(std::int64_t{1} << 62);
  static_assert(below_all + bound <= -bound &&
                    below_all - bound > std::numeric_limits<std::int64_t>::min(),
                "the empty marker must stay below every value within the bound");

  static constexpr int log_fan = 4;
  static constexpr int fan = 1 << log_fan;  // entries per block, children per entry
  // Levels above the values that a chain of fewer than 2^20 positions can need.
  static constexpr int max_levels = (20 + log_fan - 1) / log_fan;

  // Places the tables, sized to n: fewer than 3n entries in all.
  void claim(Arena &arena);

  // Builds each chain's blocks and tree from the values by position.
  void build();
  // The chain record of each position, which the climb copies into the segments as their nodes.
  const std::int32_t *node_of_position() const { return chain_of_position; }

  // Adds z along the path's segments and returns the largest value on it, or the sentinel when
  // that is larger.
  std::int64_t apply(const Path &path, std::int64_t z) {
    std::int64_t best = sentinel;
    for (int i = 0; i < path.count; ++i) best = max(best, add(path.segments[i], z));
    return best;
  }

  // Starts loading what apply() will touch first: each segment's chain record and the blocks of
  // its ends. A climbing segment's top block is shared by every climb through the chain and
  // stays cached.
  __attribute__((always_inline)) void prefetch(const Path &path) const {
    for (int i = 0; i < path.count; ++i) prefetch(path.segments[i]);
  }

  // The largest value over all positions.
  std::int64_t largest() const;

 private:
  __attribute__((always_inline)) void prefetch(const Segment &segment) const {
    if (segment.first_node < 0) {
      __builtin_prefetch(&values[segment.first], 1);
      __builtin_prefetch(&values[segment.last], 1);
      return;
    }
    __builtin_prefetch(&chains[segment.first_node]);
    prefetch_block(segment, segment.last);
    if (segment.first != segment.top) prefetch_block(segment, segment.first);
  }

  struct Chain {
    std::int32_t top, length;        // the top's position and the count of positions
    std::int32_t levels;             // levels above the values; the highest is one block, the root
    std::int32_t start[max_levels];  // each level's first entry in maxima and additions
  };
  // Adds z to the positions of a segment whose nodes are chain_of_position's, and returns their
  // largest value afterwards.
  std::int64_t add(const Segment &segment, std::int64_t z);
  std::int64_t add_here(const Segment &segment, std::int64_t z);
  AVX2_TARGET std::int64_t add_avx2(const Segment &segment, std::int64_t z);
  std::int64_t add_plain(const Segment &segment, std::int64_t z);

  __attribute__((always_inline)) void prefetch_block(const Segment &segment,
                                                     std::int32_t at) const {
    const std::int64_t *block = &values[segment.top + ((at - segment.top) & -fan)];
    for (int line = 0; line < fan * 8; line += 64)
      __builtin_prefetch(reinterpret_cast<const char *>(block) + line, 1);
    __builtin_prefetch(reinterpret_cast<const char *>(block) + fan * 8 - 1, 1);
  }

  std::int64_t *values;  // by position; padded with a block, so that passes may read past n
  // The entries of the levels above the values: an entry's maximum counts its own addition.
  std::int64_t *maxima;
  std::int64_t *additions;
  Chain *chains;
  std::int32_t chain_count;
  std::int32_t *chain_of_position;  // the chain record, or -1 on a chain of at most `fan`
};

extern ChainForest chain_forest;
