// Where the fast structure's spans of positions begin (segment/chain_forest.h): cut so that each
// span's thread gets about the same work, as random paths over this tree would give it.
#pragma once

#include <cstdint>

// Cuts positions 1 to n into about `wanted` spans (at most max_spans, at most n), writes their
// first positions to `firsts` in order, from 1, and returns how many it cut. Deterministic.
int cut_spans(int wanted, std::int32_t *firsts);
