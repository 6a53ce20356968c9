// shrink on the planted wrong solutions: from a large instance to a handful of vertices and
// operations, still valid for the strict validator and still failing; its stop on a signal,
// what it tells, and its refusals.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support.h"

namespace {

const std::string built = PLANTED_DIR;

struct Row {
  const char *solution;
  const char *instance;  // gen's options
  std::vector<std::string> limits;
  long most_vertices, most_operations;
  std::vector<std::string> check_limits;  // for the check that the case still fails
  const char *exactly = nullptr;          // the case expected, when it is one
};

std::vector<long> header(const std::string &text) {
  std::istringstream numbers(text);
  long n = -1, m = -1, t = -1;
  numbers >> n >> m >> t;
  return {n, m, t};
}

void PrintTo(const Row &row, std::ostream *out) { *out << row.solution; }

class Shrink : public ::testing::TestWithParam<Row> {};

TEST_P(Shrink, ToAHandfulStillFailing) {
  const Row &row = GetParam();
  ScratchDirectory scratch;
  scratch.write("big.in", generate(row.instance));
  // Within the default budget.
  std::vector<std::string> arguments = {"--solver=" + built + "/planted_" + row.solution,
                                        scratch / "big.in", "-o", scratch / "small.in"};
  arguments.insert(arguments.end(), row.limits.begin(), row.limits.end());
  const ProcessRun run = run_program(SHRINK_PATH, arguments, scratch.path());
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_NE(run.error.find("expected answer:"), std::string::npos) << run.error;
  const std::string small = scratch.read("small.in");
  const std::vector<long> size = header(small);
  EXPECT_LE(size[0], row.most_vertices) << small.substr(0, 200);
  EXPECT_EQ(size[1], size[0] - 1) << "only the tree's edges are left";
  EXPECT_LE(size[2], row.most_operations) << small.substr(0, 200);
  EXPECT_EQ(run_program(VALIDATOR_PATH, {"--strict", scratch / "small.in"}, "/").status, 0);
  if (row.exactly != nullptr) {
    EXPECT_EQ(small, row.exactly);
  }

  // Still failing, as the test of a test set of its own under the same limits; the warnings
  // the input drew are the shrunk case's to draw as well.
  ScratchDirectory tests;
  tests.write("small.in", small);
  tests.write("plan.txt", "allow=unique,wrap file small.in\n");
  ASSERT_EQ(run_program(TESTSET_PATH, {"build", tests / "plan.txt", tests / "set"}, "/").status, 0);
  std::vector<std::string> again = {"run"};
  again.insert(again.end(), row.check_limits.begin(), row.check_limits.end());
  again.insert(again.end(), {tests / "set", "--", built + "/planted_" + row.solution});
  const ProcessRun rerun = run_program(TESTSET_PATH, again, "/");
  EXPECT_EQ(rerun.status, 1) << rerun.out << rerun.error << "shrink said:\n"
                             << run.error << small.substr(0, 200);
}

// The faults that hang on the segment tree's layout (one child pushed, a tag assigned) need two
// or three vertices and operations, and the search of tiny cases finds them from 10^5; the
// 32-bit one needs one value at 2^31 exactly. Tiny cases must fail as IN does, so IN's own run
// must not pass the time limit on a loaded machine or in the sanitizer build: 10 seconds. The stack
// fault needs depth: a path of some thousands of vertices is as small as it goes, and its last few
// vertices depend on where the kernel starts the stack, so the check of the case found leaves a
// margin of a megabyte.
INSTANTIATE_TEST_SUITE_P(
    Planted, Shrink,
    ::testing::Values(
        Row{"no_floor",
            "--n=3000 --m=4500 --t=3000 --vmin=-5000000000 --vmax=-3000000000",
            {},
            2,
            1,
            {}},
        Row{"32_bit",
            "--n=3000 --m=4500 --t=3000 --vmin=0 --vmax=2000000000 --zmax=1000000000",
            {},
            2,
            1,
            {}},
        Row{"32_bit",
            "--n=100000 --t=100000 --vmin=0 --vmax=4000000000",
            {"--time-limit=10"},
            1,
            0,
            {},
            "1 0 0\n2147483648\n"},
        Row{"one_child", "--n=100000 --t=100000 --seed=2", {"--time-limit=10"}, 4, 4, {}},
        Row{"assigned_tag", "--n=100000 --t=100000 --seed=3", {"--time-limit=10"}, 4, 4, {}},
        Row{"loop",
            "--n=300 --m=450 --t=300 --seed=4",
            {"--time-limit=0.2"},
            1,
            1,
            {"--time-limit=0.2"}},
        Row{"hoard",
            "--n=3000 --m=4500 --t=3000",
            {"--memory-limit=64"},
            1,
            0,
            {"--memory-limit=64"}},
        Row{"deep_frames",
            "--n=50000 --m=50500 --t=100 --shape=path --exact-shape",
            {"--stack-limit=8", "--seconds=240"},
            12000,
            0,
            {"--stack-limit=7"}}),
    [](const auto &named) {
      return std::string(named.param.solution) + "_" + std::to_string(named.index);
    });

// A solution that fails (exits 1, writing nothing) when `condition` holds of the instance's
// sizes n, m and t, and is the correct planted one otherwise (unlike the solver, it is built
// without the sanitizers, which cannot live under the runner's memory limit).
std::string failing_when(const std::string &condition) {
  return "--solver=/bin/sh -c 'read n m t < 9.in; if " + condition + "; then exit 1; fi; exec " +
         built + "/planted_correct'";
}

// It fails from its third operation on: the case keeps three, and the picture marks the third,
// the first K whose first K operations fail.
TEST(ShrinkPicture, MarksTheOperationFromWhichItFails) {
  ScratchDirectory scratch;
  scratch.write("big.in", generate("--n=30 --t=20 --seed=7"));
  const ProcessRun run = run_program(
      SHRINK_PATH, {failing_when("[ $t -ge 3 ]"), "big.in", "-o", "small.in", "--dot=small.dot"},
      scratch.path());
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(header(scratch.read("small.in"))[2], 3);
  const std::string picture = scratch.read("small.dot");
  EXPECT_EQ(picture.find("graph instance {"), 0u) << picture;
  EXPECT_NE(picture.find("label=\"values just before operation 3: "), std::string::npos) << picture;
  EXPECT_NE(run.error.find("small.dot: the picture, with operation 3 drawn thick"),
            std::string::npos)
      << run.error;
}

// It fails only above 500 vertices: the case is written, the picture refused as the validator
// refuses it. A short budget, as the case stays above 500 however long it shrinks.
TEST(ShrinkPicture, RefusesACaseTooLargeToDraw) {
  ScratchDirectory scratch;
  scratch.write("big.in", generate("--n=520 --t=5 --seed=8"));
  const ProcessRun run = run_program(SHRINK_PATH,
                                     {failing_when("[ $n -gt 500 ]"), "--seconds=2", "big.in", "-o",
                                      "small.in", "--dot=small.dot"},
                                     scratch.path());
  EXPECT_EQ(run.status, 1) << run.error;
  const long vertices = header(scratch.read("small.in"))[0];
  EXPECT_GT(vertices, 500);
  EXPECT_NE(run.error.find("small.in: n = " + std::to_string(vertices) +
                           " is above 500, the most vertices --dot draws\n"),
            std::string::npos)
      << run.error;
  EXPECT_EQ(scratch.read("small.dot"), "<none>");
}

// A solution that fails only on its first run: the case written is IN itself, and the runs
// that confirm it show the failure gone. And one that crashes on everything, as a solution
// reading the wrong streams does: shrink names --stdio.
TEST(ShrinkTells, AFailureThatDoesNotRepeatAndOneOnEverything) {
  ScratchDirectory scratch;
  scratch.write("big.in", generate("--n=30 --t=20 --seed=9"));
  const ProcessRun once =
      run_program(SHRINK_PATH,
                  {"--solver=/bin/sh -c 'if [ -e " + scratch / "ran" + " ]; then exec " + built +
                       "/planted_correct; fi; : > " + scratch / "ran" + "; exit 1'",
                   "big.in", "-o", "small.in"},
                  scratch.path());
  EXPECT_EQ(once.status, 0) << once.error;
  EXPECT_EQ(scratch.read("small.in"), scratch.read("big.in"));
  EXPECT_NE(once.error.find("shrink: the failure did not repeat: /bin/sh gave RE on small.in in 0 "
                            "of 3 more runs"),
            std::string::npos)
      << once.error;

  const ProcessRun always =
      run_program(SHRINK_PATH, {"--solver=/bin/false", "big.in", "-o", "small.in"}, scratch.path());
  EXPECT_EQ(always.status, 0) << always.error;
  EXPECT_EQ(header(scratch.read("small.in")), (std::vector<long>{1, 0, 0}));
  EXPECT_NE(always.error.find("shrink: /bin/false gave RE or TLE on every case tried, even one "
                              "vertex and no operation"),
            std::string::npos)
      << always.error;
  EXPECT_NE(always.error.find("(try --stdio)"), std::string::npos) << always.error;
  EXPECT_EQ(always.error.find("COMMAND"), std::string::npos) << always.error;
}

// Stopped while the solution hangs on a smaller case: the best case so far (of IN's sizes, all
// that fails) is written, the hung solution is gone, the scratch folders are gone, and shrink
// ends by the signal.
TEST(ShrinkStops, OnASignalWithItsBestCase) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    ScratchDirectory scratch;
    std::filesystem::create_directory(scratch / "tmp");
    scratch.write("big.in", generate("--n=40 --t=30 --seed=5"));
    const std::string solver =
        "--solver=/bin/sh -c 'read n m t < 9.in; if [ $n -lt 40 ]; then echo "
        "$$ > " +
        scratch / "hung" + "; exec sleep 1000; fi; exit 1'";
    const pid_t shrink = fork();
    if (shrink == 0) {
      if (chdir(scratch.path().c_str()) == 0 &&
          setenv("TMPDIR", (scratch / "tmp").c_str(), 1) == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 2);
        execl(SHRINK_PATH, "shrink", solver.c_str(), "--time-limit=100", "big.in", "-o", "small.in",
              nullptr);
      }
      _exit(127);
    }
    while (scratch.read("hung") == "<none>" || scratch.read("hung").empty())
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const pid_t hung = std::stoi(scratch.read("hung"));
    kill(shrink, signal);
    int status = 0;
    waitpid(shrink, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    while (kill(hung, 0) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(header(scratch.read("small.in")), header(scratch.read("big.in")));
    EXPECT_EQ(run_program(VALIDATOR_PATH, {scratch / "small.in"}, "/").status, 0);
    EXPECT_TRUE(std::filesystem::is_empty(scratch / "tmp"));
  }
}

TEST(ShrinkRefuses, WhatCannotBeShrunk) {
  ScratchDirectory scratch;
  scratch.write("ok.in", generate("--n=20 --t=20"));
  scratch.write("invalid.in", "1 0 0\n007\n");
  std::filesystem::create_symlink("ok.in", scratch / "link.in");
  const std::string correct = "--solver=" + built + "/planted_correct";
  // It fails on ok.in: a refusal of its outputs must come before any search.
  const std::string failing = "--solver=" + built + "/planted_one_child";
  const struct {
    std::vector<std::string> arguments;
    int status;
    const char *message;
  } rows[] = {
      {{correct, "ok.in", "-o", "small.in"}, 1, "/planted_correct gets OK on it"},
      {{correct, "invalid.in", "-o", "small.in"}, 1, "invalid.in: is not valid: "},
      {{"--solver='" + built + "/planted_correct", "ok.in", "-o", "small.in"},
       3,
       "the single quote at character 1 is never closed"},
      {{correct, "ok.in"}, 3, "-o FILE is required"},
      {{correct, "missing.in", "-o", "small.in"},
       2,
       "missing.in: cannot be opened: No such file or directory"},
      {{failing, "ok.in", "-o", "ok.in"}, 2, "ok.in: cannot be written: it is the input, ok.in\n"},
      {{failing, "ok.in", "-o",
        "./../" + scratch.path().substr(scratch.path().rfind('/') + 1) + "/link.in"},
       2,
       "/link.in: cannot be written: it is the input, ok.in\n"},
      {{failing, "ok.in", "-o", "small.in", "--dot=./small.in"},
       2,
       "./small.in: cannot be written: it is the same file as small.in\n"},
      {{failing, "ok.in", "-o", "no\x1b[1mfolder/small.in"},
       2,
       "no\\x1b[1mfolder/small.in: cannot be written: its folder "},
      {{failing, "ok.in", "-o", "/dev/null"}, 2, "cannot be written: it is not a regular file"},
  };
  const std::string ok = scratch.read("ok.in");
  for (const auto &row : rows) {
    const ProcessRun run = run_program(SHRINK_PATH, row.arguments, scratch.path());
    EXPECT_EQ(run.status, row.status) << row.message << ": " << run.error;
    EXPECT_NE(run.error.find(row.message), std::string::npos) << run.error;
    EXPECT_EQ(run.error.find("shrink: n ="), std::string::npos) << run.error;
    EXPECT_EQ(scratch.read("small.in"), "<none>") << row.message;
    EXPECT_EQ(scratch.read("ok.in"), ok) << row.message;
  }
}

}  // namespace
