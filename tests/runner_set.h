// The runner's tests share one way to build their test set and to call `testset run` on it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support.h"

// A test set that `testset build` makes from `plan` into `tests` under a scratch folder, once
// for the suite that derives from it.
class BuiltTestSet : public ::testing::Test {
 protected:
  static void build_set(const std::string &plan) {
    folder = std::make_unique<ScratchDirectory>();
    folder->write("plan.txt", plan);
    const ProcessRun built_set =
        run_program(TESTSET_PATH, {"build", *folder / "plan.txt", tests()}, "/");
    ASSERT_EQ(built_set.status, 0) << built_set.error;
  }
  static void TearDownTestSuite() { folder.reset(); }
  static std::string tests() { return *folder / "tests"; }
  static inline std::unique_ptr<ScratchDirectory> folder;
};

// `testset run OPTIONS... TESTS -- COMMAND...` from the root folder.
inline ProcessRun run_on(const std::vector<std::string> &options,
                         const std::vector<std::string> &command, const std::string &tests) {
  std::vector<std::string> arguments = {"run"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.push_back(tests);
  arguments.push_back("--");
  arguments.insert(arguments.end(), command.begin(), command.end());
  return run_program(TESTSET_PATH, arguments, "/");
}
