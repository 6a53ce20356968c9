// The solver against the two references on generated instances of every shape: the brute force
// where nothing wraps, the recursive model everywhere, wrapping included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/families.h"
#include "tests/reference.h"
#include "tests/support.h"

namespace {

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
          if (!family.wraps) {
            ASSERT_EQ(model_answer(instance), expected) << "model: gen " << options;
          }
        }
}

TEST(Differential, MatchesTheModelOnMediumInstances) {
  const std::vector<std::string> cases = {
      "--shape=random --n=10000 --t=20000 --seed=11",
      "--shape=chains --n=20000 --t=20000 --seed=12 --vmin=-9223372036854775808 "
      "--vmax=9223372036854775807 --zmin=-4611686018427387904 --zmax=4611686018427387904",
      "--shape=binary --n=30000 --t=20000 --seed=13 --noise",
      "--shape=random --n=100000 --m=150000 --t=30000 --seed=14 --zmin=-3000000000 --zmax=1000",
  };
  for (const std::string &options : cases) {
    std::string instance = generate(options);
    ASSERT_EQ(solve_in_process(instance), model_answer(instance)) << "gen " << options;
  }
}

}  // namespace
