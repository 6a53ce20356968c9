// Random cases of a few vertices and operations, for the search of a tiny failing case: a
// random tree and no other edge, distinct weights from the least allowed up, and values and
// amounts from pools of those that matter (near 0, the case's own, now and then the 32-bit
// boundaries) within the bounds. The same seed gives the same cases; each costs O(n + t).
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "tools/shrink/bounds.h"
#include "tools/shrink/case.h"

class TinyCases {
 public:
  // Draws numbers from those near 0, a few dozen of `source`'s, and the boundaries.
  TinyCases(std::uint64_t seed, const Case &source, const CaseBounds &bounds);

  // A case of 1 to `most_vertices` vertices and 0 to `most_operations` operations.
  Case next(std::int64_t most_vertices, std::int64_t most_operations);

 private:
  std::uint64_t below(std::uint64_t count) { return random() % count; }
  // Numbers near 0 or the case's own, and now and then one at a boundary.
  struct Pools {
    std::vector<std::int64_t> near, far;
  };
  std::int64_t from(const Pools &pools);

  std::mt19937_64 random;
  Pools values, amounts;
  Span weights;
};
