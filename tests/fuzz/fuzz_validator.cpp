// libFuzzer target for the validator's strict pass and its warnings: any bytes are accepted or
// refused as bad input, never worse, and whatever the strict pass accepts the lenient solver
// accepts too. The input size bounds n and so the cost.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "io/fail.h"
#include "tests/support.h"
#include "tools/validator/fragility.h"
#include "tools/validator/strict_form.h"
#include "tools/validator/uniqueness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  try {
    const Instance instance = read_strict(text, SetterBounds{});
    assess_fragility(instance, exchangeable_edges(instance.n, instance.edges));
  } catch (const Refusal &refusal) {
    if (refusal.status == exit_bad_input) return 0;
    std::fprintf(stderr, "unexpected refusal, status %d: %s\n", refusal.status, refusal.what());
    std::abort();
  }
  try {
    solve_in_process(text);
  } catch (const Refusal &refusal) {
    std::fprintf(stderr, "valid for the validator, refused by the solver: %s\n", refusal.what());
    std::abort();
  }
  return 0;
}
