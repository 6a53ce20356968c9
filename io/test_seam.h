// The switches only tests turn, in one place, so that no production type carries them: the code
// reads them, and the tests set them through guards that put them back (tests/seam_guards.h).
#pragma once

#include <cstddef>

// How the operations are applied: the segment tree, whose shape the answer depends on once
// values wrap, or the fast per-chain structure, right only when nothing can wrap.
enum class Regime {
  decide,  // the instance chooses: fast while no value can wrap, exact otherwise
  exact,
  fast,
};

struct TestSeam {
  // The bytes of a pipe kept for a second reading before the solver gives up on one.
  std::size_t kept_limit = std::size_t{64} << 20;
  // The regime the next runs take. Forcing fast on an instance that can wrap gives a wrong
  // answer (and a sanitizer report).
  Regime forced_regime = Regime::decide;
  // The regime the last run finished in, exact or fast.
  Regime regime_taken = Regime::exact;
};

inline TestSeam test_seam;

// Defined in the tests alone: reads the internals of the types that befriend it.
struct TestProbe;
