// The choice between the two ways of applying the operations: the fast per-chain structure
// while no value can wrap, the segment tree otherwise.
#pragma once

#include <cstdint>

// Applies the t operations, leaving the running total in segment_tree.total, and returns the
// largest value over all positions afterwards.
//
// The fast regime starts at once, summing the bound as it goes. Should the next amount pass it,
// or a pipe's bytes kept for a second reading pass their limit, the exact regime starts again
// from the first operation: a file or bytes in memory are read again from there, a pipe from
// the bytes kept. Every operation the fast regime applied had nothing that could wrap, so the
// exact regime finds the same path maxima for them; the trace has them already and takes up
// from the first the fast regime left.
std::int64_t apply_in_regime();
