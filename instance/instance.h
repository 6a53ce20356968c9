// The instance every phase works on: its limits, its header numbers and its vertex values.
#pragma once

#include <cstdint>

#include "instance/limits.h"

extern std::int64_t n, m, t;
extern std::int64_t *init;  // initial value of each vertex, 1 to n

// A vertex number read for item `index` of `count` (an edge or an operation, as `item` says),
// as a table index; refused unless it lies in 1 to n.
std::int32_t checked_vertex(std::int64_t number, const char *item, std::int64_t index,
                            std::int64_t count);
