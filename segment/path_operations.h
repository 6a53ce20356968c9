// The last phase's tables.
#pragma once

#include "instance/arena.h"

// Places the chain steps, the ring of batches, and the tables of both regimes, which share
// their bytes: a run takes one regime at a time.
void claim_path_operations(Arena &arena);
