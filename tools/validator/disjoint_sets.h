// Union-find over vertices 1 to n, with path halving and union by size: near-constant time per
// call, two tables of n + 1 entries.
#pragma once

#include <cassert>
#include <cstdint>
#include <numeric>
#include <vector>

class DisjointSets {
 public:
  explicit DisjointSets(std::int64_t vertices)
      : parent(static_cast<std::size_t>(vertices) + 1),
        size(static_cast<std::size_t>(vertices) + 1, 1) {
    std::iota(parent.begin(), parent.end(), 0);
  }

  std::int32_t find(std::int32_t x) {
    assert(x >= 1 && static_cast<std::size_t>(x) < parent.size());
    while (parent[x] != x) {
      parent[x] = parent[parent[x]];
      x = parent[x];
    }
    return x;
  }

  // Joins the sets of a and b; false when they were one set already.
  bool join(std::int32_t a, std::int32_t b) {
    a = find(a);
    b = find(b);
    if (a == b) return false;
    if (size[a] < size[b]) std::swap(a, b);
    parent[b] = a;
    size[a] += size[b];
    return true;
  }

 private:
  std::vector<std::int32_t> parent, size;
};
