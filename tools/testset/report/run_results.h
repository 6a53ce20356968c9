// The last run's results as the report reads them: the file `testset run PROBLEM` keeps in
// PROBLEM/run.json (its --json object). Every submission's verdict and time on every test, its
// expectation and whether it held, the limit, the margins and the suggested limit. The reading
// of the file lives here alone, so that a change of its form changes this file only. Linear in
// the file.
//
// The members read, of one JSON object (others are let be):
//   {"time_limit": 2, "slowest_accepted": 0.14, "suggested_time_limit": 0.3 (or null),
//    "would_pass_suggested": ["time_limit_exceeded/loop", ...],
//    "submissions": [{"name": "accepted/main", "expected": "OK", "held": true,
//                     "fastest_time_limit_exceeded": null,
//                     "runs": [{"test": "01", "verdict": "OK", "seconds": 0.01}, ...]}, ...]}
// A verdict, expected or got, is the runner's letters (OK, WA, PE, TLE, MLE, OLE, RE, FAIL);
// seconds are CPU seconds.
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
  // Its fastest run that failed by time, for a time_limit_exceeded submission.
  std::optional<double> fastest_time_limit_exceeded;
  bool would_pass_suggested = false;  // it passes every test under the suggested limit
};

struct RunResults {
  double time_limit = 0;
  std::optional<double> slowest_accepted, suggested_time_limit;
  std::vector<SubmissionRun> submissions;
};

// The results in `path`; refused (exit_file_error) when it cannot be read or is not of this
// form, naming the file and what is wrong.
RunResults read_run_results(const std::string &path);
