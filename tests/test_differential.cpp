// The solver against the two references on generated instances of every shape: the brute force
// where nothing wraps, the recursive model everywhere, wrapping included. Instances that cannot
// wrap are solved in both regimes; the ones that can must take the exact one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/families.h"
#include "tests/reference.h"
#include "tests/regimes.h"
#include "tests/support.h"

namespace {

// Crosses each family with each shape, size and seed. A failed ASSERT returns from the test, so
// the first mismatch ends the whole sweep, and its message carries the options that were given to
// generate.
TEST(Differential, MatchesTheReferencesOnSmallInstances) {
  for (const Family &family : families)
    for (const char *shape : shapes)
      for (int size : family.sizes)
        for (int seed = 1; seed <= family.seeds; ++seed) {
          std::string options = family.options + " --shape=" + shape +
                                " --n=" + std::to_string(size) + " --seed=" + std::to_string(seed);
          std::string instance = generate(options);
          std::string expected =
              family.wraps ? model_answer(instance) : brute_force_answer(instance);
          ASSERT_EQ(solve_in_process(instance), expected) << family.name << ": gen " << options;
          // Read straight after solve_in_process, so it tells which regime the solver picked by
          // itself, before the forced solve below.
          ASSERT_EQ(test_seam.regime_taken, family.wraps ? Regime::exact : Regime::fast) << options;
          // A wrapping family needs neither extra check: its expected answer already came from the
          // model, and the solver has just been seen to take the exact regime.
          if (!family.wraps) {
            ASSERT_EQ(solve_in_regime(instance, Regime::exact), expected) << "exact: " << options;
            ASSERT_EQ(model_answer(instance), expected) << "model: gen " << options;
          }
        }
}

// The model is the only reference at these sizes; the small instances above are what tie it to the
// brute force.
TEST(Differential, MatchesTheModelOnMediumInstances) {
  struct Case {
    std::string options;
    // Set by hand to agree with the options: it decides which regime the solver must pick and
    // whether the exact one is also forced.
    bool wraps;
  };
  const std::vector<Case> cases = {
      {"--shape=random --n=10000 --t=20000 --seed=11", false},
      {"--shape=chains --n=20000 --t=20000 --seed=12 --vmin=-9223372036854775808 "
       "--vmax=9223372036854775807 --zmin=-4611686018427387904 --zmax=4611686018427387904",
       true},
      {"--shape=binary --n=30000 --t=20000 --seed=13 --noise", false},
      {"--shape=random --n=100000 --m=150000 --t=30000 --seed=14 --zmin=-3000000000 --zmax=1000",
       false},
  };
  for (const Case &c : cases) {
    std::string instance = generate(c.options);
    const std::string model = model_answer(instance);
    ASSERT_EQ(solve_in_process(instance), model) << "gen " << c.options;
    ASSERT_EQ(test_seam.regime_taken, c.wraps ? Regime::exact : Regime::fast) << c.options;
    if (!c.wraps) {
      ASSERT_EQ(solve_in_regime(instance, Regime::exact), model) << "exact: gen " << c.options;
    }
  }
}

}  // namespace
