// `testset run PROBLEM`: every submission over every test of the problem's test set, then the
// matrix (a row per test, a column per submission), a summary per submission, whether each got
// what its folder expects, the time margins and a suggested time limit; or all of it as JSON.
// One run and one check per submission and test.
#pragma once

#include <string>
#include <vector>

#include "io/options.h"
#include "tools/testset/submissions.h"

// The suggested time limit: the slowest accepted run times `factor`, rounded up to a tenth of a
// second.
double suggested_time_limit(double slowest_accepted, double factor);

// Runs `submissions` over the tests of `tests_folder`'s manifest with the runner's settings of
// `line`, a progress line per run on standard error; prints the report on standard output (JSON
// with --json) and keeps the JSON in `report_path`. Returns 0 when every expectation held, else
// 1; refusals as the runner's.
int judge_submissions(const std::string &tests_folder, const std::vector<Submission> &submissions,
                      const CommandLine &line, double factor, const std::string &report_path);
