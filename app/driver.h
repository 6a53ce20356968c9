// The instance header and vertex values, and the driver that runs the three phases over them.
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

// Maps one block sized to n and m and carves every table from it, releasing the last run's
// block; refuses the input when the block cannot be had. The block is zero when mapped, but a
// phase's tables reuse bytes an earlier phase wrote: each phase fills what it reads.
void allocate_tables();

// A vertex number read for item `index` of `count` (an edge or an operation, as `item` says),
// as a table index; refused unless it lies in 1 to n.
std::int32_t checked_vertex(std::int64_t number, const char *item, std::int64_t index,
                            std::int64_t count);

// Reads n, m, t, allocates the tables and reads the n vertex values, refusing a header the
// tables cannot hold.
void read_header();

// Reads the whole instance from `input` and writes the answer to `output`.
void solve_instance();
