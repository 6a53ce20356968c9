// Runs a solution over tests, each in a fresh folder of its own within the limits, and judges
// each run through the checker. One process per run and one per check; --jobs at once.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/common/process.h"
#include "tools/runner/verdict.h"

struct TestCase {
  std::string name;
  std::string input;   // the instance's path
  std::string answer;  // the expected answer's path
};

struct RunnerSettings {
  std::vector<std::string> command;  // command[0] is an absolute path (run_solution() finds it)
  bool stdio = false;                // standard input and output, instead of "9.in" and "9.out"
  RunLimits limits;
  int jobs = 1;
  std::string checker;  // `check IN OUT ANS`: 0 OK, 1 WA, 2 PE, 3 FAIL
};

struct TestResult {
  const TestCase *test = nullptr;
  Verdict verdict = Verdict::fail;
  ChildExit run;
  std::string detail;        // the checker's first line, or how the run ended
  std::string output_start;  // the first bytes of what it wrote as its answer, up to 256
};

// Runs the solution on `test`. It works in an empty folder of its own holding a copy of the
// input, so nothing it does reaches the test; the checker reads the test itself. The runner
// writes nothing but its scratch folder.
TestResult run_test(const TestCase &test, const RunnerSettings &settings);

// Runs every test, `settings.jobs` at once, calling `finished` (one call at a time) as each one
// ends; the results come back in the order of `tests`.
std::vector<TestResult> run_tests(const std::vector<TestCase> &tests,
                                  const RunnerSettings &settings,
                                  const std::function<void(const TestResult &)> &finished);
