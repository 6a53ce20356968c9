// The limits every reader of an instance holds it to, and the files a run with no arguments
// uses; constants only, so the tools can share them without the solver's tables.
#pragma once

#include <cstdint>

constexpr std::int64_t maxn = 1000000;  // bound on the per-vertex tables; entry 0 is no vertex
constexpr std::int64_t mod = 1000000007;

constexpr std::int64_t max_vertices = maxn - 1;
constexpr std::int64_t max_edges = maxn - 1;

// The files a run with no arguments reads and writes, in the working directory.
constexpr const char *default_input = "9.in";
constexpr const char *default_output = "9.out";
