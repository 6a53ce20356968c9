// The tree each instance is built around, one family of hard cases a shape; linear in n, with an
// explicit stack for the nested chains.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/gen/options.h"
#include "tools/gen/random.h"

// parent[i] for `shape` on ids 0..vertices-1; parent[0] = -1 (the shape's root), and every other
// parent comes before its child.
std::vector<std::int32_t> build_shape(Shape shape, std::int32_t vertices, Rng &rng);
