// The instance every phase works on: its limits, its header numbers and its vertex values.
#pragma once

#include <cstdint>

constexpr std::int64_t maxn = 1000000;  // bound on the per-vertex tables; entry 0 is no vertex
constexpr std::int64_t mod = 1000000007;

constexpr std::int64_t max_vertices = maxn - 1;
constexpr std::int64_t max_edges = maxn - 1;

// The files a run with no arguments reads and writes, in the working directory.
constexpr const char *default_input = "9.in";
constexpr const char *default_output = "9.out";

extern std::int64_t n, m, t;
extern std::int64_t *init;  // initial value of each vertex, 1 to n

// A vertex number read for item `index` of `count` (an edge or an operation, as `item` says),
// as a table index; refused unless it lies in 1 to n.
std::int32_t checked_vertex(std::int64_t number, const char *item, std::int64_t index,
                            std::int64_t count);
