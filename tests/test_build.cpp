// What the build promises: every assert on in the checking builds, none in the optimized one
// that is benchmarked, installed and packaged.
#include <gtest/gtest.h>

namespace {

TEST(Build, AssertsAreOnUnlessOptimized) {
#ifdef NDEBUG
  const bool asserts_on = false;
#else
  const bool asserts_on = true;
#endif
  EXPECT_EQ(asserts_on, !OPTIMIZED_BUILD);
}

}  // namespace
