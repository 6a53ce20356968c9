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
// It shares the segment tree's interface (segment/segment_tree.h), and may be cut into spans of
// positions that threads apply at once.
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
  // The structure over one range of positions, each chain cut where the range begins and ends:
  // an addition to a segment is cut likewise, and each span applies only its own piece, which
  // never touches another span's memory (every table of a span is padded with a block). No value
  // wraps, so the largest over the pieces is the segment's.
  class Span {
   private:
    friend class ChainForest;

    struct Chain {
      std::int32_t top, length;  // the top's offset in the span and the count of positions
      std::int32_t levels;       // levels above the values; the highest is one block, the root
      std::int32_t start[max_levels];  // each level's first entry in maxima and additions
    };

    // The segment's part in the span, in offsets from its first position, with its chain record.
    __attribute__((always_inline)) Piece piece(const Segment &segment) const {
      const bool cut = segment.first < first;
      return {(cut ? first : segment.first) - first,
              (segment.last < end ? segment.last : end - 1) - first,
              cut ? first_node : segment.first_node,
              (segment.top > first ? segment.top : first) - first};
    }

    // Builds the chains of its positions in the tables it was given, noting each position's
    // chain record in chain_of_position.
    void build(std::int32_t *chain_of_position);
    std::int64_t largest(const std::int32_t *chain_of_position) const;

    // Starts loading what add() will touch first: the piece's chain record and the blocks of its
    // ends. A climbing piece's top block is shared by every climb through the chain and stays
    // cached.
    __attribute__((always_inline)) void prefetch(const Piece &piece) const {
      if (piece.chain < 0) {
        __builtin_prefetch(&values[piece.first], 1);
        __builtin_prefetch(&values[piece.last], 1);
        return;
      }
      __builtin_prefetch(&chains[piece.chain]);
      prefetch_block(piece, piece.last);
      if (piece.first != piece.top) prefetch_block(piece, piece.first);
    }

    __attribute__((always_inline)) void prefetch_block(const Piece &piece, std::int32_t at) const {
      const std::int64_t *block = &values[piece.top + ((at - piece.top) & -fan)];
      for (int line = 0; line < fan * 8; line += 64)
        __builtin_prefetch(reinterpret_cast<const char *>(block) + line, 1);
      __builtin_prefetch(reinterpret_cast<const char *>(block) + fan * 8 - 1, 1);
    }

    // Adds z to the offsets of a piece and returns their largest value afterwards.
    std::int64_t add(const Piece &piece, std::int64_t z);
    std::int64_t add_here(const Piece &piece, std::int64_t z);
    AVX2_TARGET std::int64_t add_avx2(const Piece &piece, std::int64_t z);
    std::int64_t add_plain(const Piece &piece, std::int64_t z);

    int number = 0;                   // the span's place among the spans
    std::int32_t first = 1, end = 1;  // the positions from first to end - 1
    std::int32_t first_node = -1;     // the chain record of the first position
    std::int64_t *values;  // by offset; padded with a block, so that passes may read past the end
    // The entries of the levels above the values: an entry's maximum counts its own addition.
    std::int64_t *maxima;
    std::int64_t *additions;
    Chain *chains;
    std::int32_t chain_count = 0;
  };

  // Places the tables, sized to n: fewer than 3n entries in all, whatever the spans.
  void claim(Arena &arena);

  // Builds each chain's blocks and tree from the values by position, the positions cut into
  // `count` ranges (1 to max_spans) that begin at `firsts`, rising from 1, on up to `threads`
  // threads.
  void build(const std::int32_t *firsts, int count, int threads);
  // The chain record of each position within its span, which the climb copies into the segments
  // as their nodes.
  const std::int32_t *node_of_position() const { return chain_of_position; }

  int span_count() const { return spans_built; }

  // Cuts the climbed segments of the batch into each span's pieces (Batch::pieces).
  void lay_out_pieces(Batch &batch) const;
  // Applies the batch's admitted operations to one span: adds each operation's amount to its
  // pieces there, and writes the largest value of each in the span's row of best, or the
  // sentinel when that is larger (always so for an operation that misses the span).
  void apply_batch(int span, Batch &batch);

  // An operation's largest value, the largest of the spans' pieces.
  std::int64_t combine(const Batch &batch, int i, std::int64_t) const {
    return batch.largest_best(i, spans_built);
  }

  // The largest value over all positions.
  std::int64_t largest() const;

 private:
  std::int64_t *value_pool;
  std::int64_t *maxima_pool;
  std::int64_t *additions_pool;
  Span::Chain *chain_pool;
  std::int32_t *chain_of_position;  // the chain record, or -1 on a chain of at most `fan`
  Span spans[max_spans];
  int spans_built = 0;
};

extern ChainForest chain_forest;

// The operation loop's call for one span of the fast structure, in place of its generic loop
// (segment/operation_loop.h).
inline void apply_batch(ChainForest &forest, int span, Batch &batch) {
  forest.apply_batch(span, batch);
}
