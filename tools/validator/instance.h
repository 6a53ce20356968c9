// An instance as the strict pass read it, in input order; the tools' checks work on this copy.
#pragma once

#include <cstdint>
#include <vector>

struct Edge {
  std::int32_t u, v;
  std::int64_t w;
};

struct Operation {
  std::int32_t x, y;
  std::int64_t z;
};

struct Instance {
  std::int64_t n = 0, m = 0, t = 0;
  std::vector<std::int64_t> values;  // vertex i's value at index i - 1
  std::vector<Edge> edges;           // edge i at index i - 1
  std::vector<Operation> operations;
};

// The line that holds edge `index` (0-based) in the canonical layout: the header and the values
// come first.
inline std::int64_t edge_line(std::int64_t index) { return index + 3; }
