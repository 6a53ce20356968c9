// An instance as the strict pass keeps it: the header, the edge list in input order, and running
// figures over the values and amounts, which are judged as they pass and not kept.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "tools/common/ranges.h"
#include "tools/validator/wrap_bound.h"

struct Edge {
  std::int32_t u, v;
  std::int64_t w;
};

struct Operation {
  std::int32_t x, y;
  std::int64_t z;
};

// Widens `span` to take `x`, starting it when empty.
inline void widen(std::optional<Span> &span, std::int64_t x) {
  if (!span) span = Span{x, x};
  span->low = std::min(span->low, x);
  span->high = std::max(span->high, x);
}

// The self-loops and parallel edges of an edge list (tools/validator/edge_pairs.h counts them).
struct EdgePairs {
  std::int64_t self_loops = 0;
  std::int64_t parallel = 0;  // edges, self-loops aside, that join a pair an earlier edge joins
  std::int64_t first_parallel = -1;  // the first of them in input order (0-based), -1 if none
  std::int64_t twin = -1;            // the earliest edge that joins the same pair
};

struct Instance {
  std::int64_t n = 0, m = 0, t = 0;
  std::vector<Edge> edges;                       // edge i at index i - 1
  EdgePairs pairs;                               // counted once the edge list is read
  std::optional<Span> values, weights, amounts;  // none for an empty list
  Magnitudes magnitudes;
};

// The line that holds edge `index` (0-based) in the canonical layout: the header and the values
// come first.
inline std::int64_t edge_line(std::int64_t index) { return index + 3; }
