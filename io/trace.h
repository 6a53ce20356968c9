// The optional per-operation trace: one line per operation, so that a wrong answer can be
// chased by diffing against another program's trace. Costs one test per operation when off.
#pragma once

#include <cstdint>
#include <cstdio>

// Where the trace goes; nullptr (the default) writes none.
extern std::FILE *trace;

// Writes "number x y z best total" and a line end: the operation's number from 1, its two
// vertices and amount as read, the path maximum it folded in and the running total after it.
void trace_operation(std::int64_t number, std::int64_t x, std::int64_t y, std::int64_t z,
                     std::int64_t best, std::int64_t total);
