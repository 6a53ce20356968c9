// Endpoints for --ops=long: far apart in light edges of the shape, rooted at the id that becomes
// vertex 1 as the solver roots its tree, so that a path crosses as many heavy chains as the shape
// allows. Linear to set up; an operation costs four climbs of one step a light edge.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "tools/gen/random.h"

class LongPaths {
 public:
  // `parent` as build_shape gives it; label[id] is the vertex number the id is written as.
  LongPaths(const std::vector<std::int32_t> &parent, const std::vector<std::uint32_t> &label);
  // The two endpoints of one operation, as the shape's ids.
  std::pair<std::uint32_t, std::uint32_t> draw(Rng &rng) const;

 private:
  struct Reach {
    std::int64_t chains, vertices;
    bool operator<(const Reach &other) const {
      return chains != other.chains ? chains < other.chains : vertices < other.vertices;
    }
  };
  // The heavy chains and the vertices of the path from x to y.
  Reach reach(std::int32_t x, std::int32_t y) const;

  std::vector<std::int32_t> up, head, depth;  // in the tree rooted at vertex 1
  std::vector<std::uint32_t> deep_ends;       // the leaves within one light edge of the most
};
