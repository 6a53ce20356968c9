// The choice between the two ways of applying the operations, for tests to force and inspect.
#pragma once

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
