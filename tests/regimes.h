// Solving in one regime or the other, for the tests that run both. Header only.
#pragma once

#include <string>

#include "segment/path_operations.h"
#include "tests/support.h"

// Solves `text` in process with the regime forced, and leaves the choice to the instance again.
inline std::string solve_in_regime(const std::string &text, Regime regime) {
  regime_choice = regime;
  try {
    std::string answer = solve_in_process(text);
    regime_choice = Regime::decide;
    return answer;
  } catch (...) {
    regime_choice = Regime::decide;
    throw;
  }
}
