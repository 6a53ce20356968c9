// The m weighted edges around the shape, in their final order: the n-1 tree edges and the extra
// ones, the share --mix asks for competing with the tree edges. O(m) time and memory.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/gen/options.h"
#include "tools/gen/random.h"

struct Edge {
  std::uint32_t a, b;  // the shape's ids
  std::int64_t w;
};

std::vector<Edge> build_edges(const Options &options, const std::vector<std::int32_t> &parent,
                              Rng &rng);
