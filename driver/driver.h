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

// The phases of a solve, in the order they run: each reads the input where the one before it
// stopped, and the tables the ones before it filled.
enum class Phase { header, spanning_tree, decomposition, path_operations };

// Runs the phases from `first` to `last`, both included, in their order. Starting past the
// header needs n and m set and allocate_tables() called.
void run_phases(Phase first, Phase last);

// Reads the whole instance from `input` and writes the answer to `output`: every phase.
void solve_instance();

// The threads a solve may run, its own included; 0 (the default) fits the processors the
// process may use.
void limit_threads(int count);
