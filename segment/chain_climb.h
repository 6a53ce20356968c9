// Cuts tree paths into the chain segments they cover, working in positions: one 16-byte record
// per position, so each climbing step reads a single cache line and the records leave room in
// the shared cache for the structures' entries. O(log n) steps per path.
#pragma once

#include <cstdint>

#include "instance/arena.h"
#include "instance/instance.h"

// The chain that holds a position, seen from that position, with the structure's handles that a
// segment ending there will need.
struct alignas(16) ChainStep {
  std::int32_t top;  // position of the chain's top vertex
  std::int32_t up;   // position of the top's parent; 0 above the root chain
  // The handles that the structure applying the operations gives this position and the chain's
  // top (its node_of_position()); only that structure reads them.
  std::int32_t node;
  std::int32_t top_node;
};
extern ChainStep *chain_step;  // positions 1 to n

// Places chain_step, sized to n.
void claim_chain_steps(Arena &arena);

// Fills chain_step for positions 1 to n from the decomposition tables and the handle the
// structure gives each position, on up to `threads` threads.
void load_chain_steps(const std::int32_t *node_of_position, int threads);

struct Segment {
  std::int32_t first, last;            // positions, first <= last
  std::int32_t first_node, last_node;  // the structure's handles for them, as chain_step has them
  std::int32_t top;                    // position of the chain's top
};

// A segment's part in one span of the fast structure (segment/chain_forest.h): offsets from the
// span's first position, and the chain record there.
struct alignas(16) Piece {
  std::int32_t first, last;
  std::int32_t chain;  // the chain record, or -1 on a chain of at most one block
  std::int32_t top;
};

// Above a light edge the subtree holds more than twice the vertices below it, so k light edges
// up from any vertex a subtree holds at least 2^(k+1) - 1 of them. Below 2^20 vertices a path
// thus climbs at most 18 light edges on each side: at most 37 segments.
static_assert(max_vertices < (1 << 20), "segment bound assumes fewer than 2^20 vertices");
constexpr int max_segments = 40;

// Ranges of positions whose pieces of the paths threads may apply at once (segment/batches.h).
constexpr int max_spans = 8;

struct Path {
  std::int32_t x, y;  // positions of the two ends; the climb moves them
  int count;          // segments found
  // Where each span's segments begin, or before, so that cutting them into the spans' pieces
  // starts each span at its own.
  std::uint8_t span_start[max_spans] = {};
  Segment segments[max_segments];
};

// Operations in a batch: each batch is handed from thread to thread, and a hand-off that ends in a
// sleep costs tens of microseconds or more on either side (far more on a virtual machine), so a
// batch carries about a millisecond of work and a solve of a million operations hands over about
// a thousand. Past this a batch's tables outgrow the caches the climb and the spans share.
constexpr int max_paths = 1024;

// Tells climb() the spans' first positions, span 0's first, so that it notes in each path where
// each span's segments begin; with none, every span starts at the first segment.
void mark_spans(const std::int32_t *span_firsts, int spans);

// Cuts each of up to max_paths paths into its disjoint chain segments, sorted by position. Each
// climbing step takes the side whose chain top comes later in position: a vertex's ancestors come
// before it, so that top is no ancestor of the other end and the climb never passes the lowest
// common ancestor. Every rule that never passes it finds the same segments.
// The paths climb in lockstep, one step each per round, so that their record reads overlap
// instead of waiting in turn.
void climb(Path *paths, int count);
