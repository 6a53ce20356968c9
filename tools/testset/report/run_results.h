// The last run's results as the report reads them: every submission's verdict and time on every
// test, its expectation and whether it held, the limit and the suggested one. The reading of
// the file lives here alone, so that a change of its form changes this file only. Linear in it.
//
// The file is one JSON object:
//   {"time_limit": 2, "suggested_time_limit": 0.4,           (the second may be null)
//    "submissions": [{"name": "accepted/main.cpp", "expected": "accepted", "held": true,
//                     "tests": [{"name": "01", "verdict": "OK", "cpu_seconds": 0.01}, ...]},
//                    ...]}
// "expected" is the submissions/ folder it came from; a verdict is the runner's letters (OK,
// WA, PE, TLE, MLE, OLE, RE, FAIL).
#pragma once

#include <optional>
#include <string>
#include <vector>

struct RunCell {
  std::string test, verdict;
  double cpu_seconds = 0;
};

struct SubmissionRun {
  std::string name, expected;
  bool held = false;
  std::vector<RunCell> cells;  // in the run's order of tests
};

struct RunResults {
  double time_limit = 0;
  std::optional<double> suggested_time_limit;
  std::vector<SubmissionRun> submissions;
};

// The results in `path`; refused (exit_file_error) when it cannot be read or is not of this
// form, naming the file and what is wrong.
RunResults read_run_results(const std::string &path);
