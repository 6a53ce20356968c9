// Solving in one regime or the other, for the tests that run both. Header only.
#pragma once

#include <string>

#include "tests/seam_guards.h"
#include "tests/support.h"

// Solves `text` in process with the regime forced, and leaves the choice to the instance again.
inline std::string solve_in_regime(const std::string &text, Regime regime) {
  const ForcedRegime forced(regime);
  return solve_in_process(text);
}
