// Runs a solution over tests, each in a fresh folder of its own within the limits, and judges
// each run through the checker. One process per run and one per check; --jobs at once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tools/common/process.h"
#include "tools/runner/verdict.h"

struct TestCase {
  TestCase(std::string test_name, std::string input_path, std::string answer_path,
           std::string input_digest = "", std::string answer_digest = "")
      : name(std::move(test_name)),
        input(std::move(input_path)),
        answer(std::move(answer_path)),
        input_sha256(std::move(input_digest)),
        answer_sha256(std::move(answer_digest)) {}

  std::string name;
  std::string input;   // the instance's path
  std::string answer;  // the expected answer's path
  // Their digests as the test set's manifest holds them; empty when there is none to hold to.
  std::string input_sha256, answer_sha256;
};

struct RunnerSettings {
  std::vector<std::string> command;  // command[0] is an absolute path (run_solution() finds it)
  bool stdio = false;                // standard input and output, instead of "9.in" and "9.out"
  RunLimits limits;
  int jobs = 1;
  std::string checker;             // `check IN OUT ANS`: 0 OK, 1 WA, 2 PE, 3 FAIL
  std::uint64_t static_bytes = 0;  // what command[0]'s static data take (static_memory.h)
};

struct TestResult {
  const TestCase *test = nullptr;
  Verdict verdict = Verdict::fail;
  ChildExit run;
  std::string detail;        // the checker's first line, or how the run ended
  std::string output_start;  // the first bytes of what it wrote as its answer, up to 256
};

// Runs the solution on `test`. It works in an empty folder of its own holding a copy of the
// input; the checker reads the test itself. The runner writes nothing but its scratch folder,
// and follows no link the run left there. A test whose input or answer is not the one its
// digest names (a run rewrote it, say) gets FAIL, the file named: the set is broken. A program
// that cannot be started is refused (exit_file_error), with the reason.
TestResult run_test(const TestCase &test, const RunnerSettings &settings);

// Runs every test, `settings.jobs` at once, calling `finished` (one call at a time) as each one
// ends; the results come back in the order of `tests`.
std::vector<TestResult> run_tests(const std::vector<TestCase> &tests,
                                  const RunnerSettings &settings,
                                  const std::function<void(const TestResult &)> &finished);
