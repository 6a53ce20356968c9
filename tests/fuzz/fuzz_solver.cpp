// libFuzzer target for the whole solver on small inputs: any bytes are answered or refused as bad
// input, and an answer must be the recursive model's, in each regime the instance allows. The input
// size bounds n and so the cost.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "io/fail.h"
#include "tests/reference.h"
#include "tests/regimes.h"
#include "tests/support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  std::string answer;
  try {
    answer = solve_in_process(text);
  } catch (const Refusal &refusal) {
    if (refusal.status == exit_bad_input && std::strncmp(refusal.what(), "9.in: ", 6) == 0)
      return 0;
    std::fprintf(stderr, "unexpected refusal, status %d: %s\n", refusal.status, refusal.what());
    std::abort();
  }
  // The model is written for valid instances only, and the solver has just accepted this one.
  const std::string model = model_answer(text);
  if (answer != model) {
    std::fprintf(stderr, "solver: %s\nmodel:  %s\n", answer.c_str(), model.c_str());
    std::abort();
  }
  // Small values took the fast regime; the exact one must agree on them too.
  if (test_seam.regime_taken == Regime::fast && solve_in_regime(text, Regime::exact) != model) {
    std::fprintf(stderr, "the exact regime differs from the model: %s\n", model.c_str());
    std::abort();
  }
  return 0;
}
