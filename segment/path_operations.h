// The last phase's tables, and the choice between the two ways of applying the operations, for
// tests to force and inspect.
#pragma once

#include "instance/arena.h"

// Places the chain steps, the ring of batches, and the tables of both regimes, which share
// their bytes: a run takes one regime.
void claim_path_operations(Arena &arena);

enum class Regime {
  decide,  // the instance chooses: fast when no value can wrap, exact otherwise
  exact,   // the segment tree, whose shape the answer depends on once values wrap
  fast,    // one tree per chain; gives the segment tree's answer only when nothing can wrap
};

// The regime the next runs take; decide unless a test forces one. Forcing fast on an instance
// that can wrap gives a wrong answer (and a sanitizer report).
extern Regime regime_choice;

// The regime the last run took, exact or fast.
extern Regime regime_taken;
