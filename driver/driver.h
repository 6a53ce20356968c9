// The driver: sizes the tables to the instance and runs the three phases over it in order.
#pragma once

#include "instance/instance.h"

// Maps one block sized to n and m and carves every table from it, releasing the last run's
// block; refuses the input when the block cannot be had. The block is zero when mapped, but a
// phase's tables reuse bytes an earlier phase wrote: each phase fills what it reads.
void allocate_tables();

// Reads n, m, t, allocates the tables and reads the n vertex values, refusing a header the
// tables cannot hold.
void read_header();

// Reads the whole instance from `input` and writes the answer to `output`.
void solve_instance();
