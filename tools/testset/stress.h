// `testset stress PROBLEM`: small instances from random seeds, made by gen or the setter's own
// generator, until a solution fails on one against the project's solver; then that instance
// shrunk by the shrink tool. Per instance, one run each of the generator, the solver, the
// solution and the checker.
#pragma once

#include <string>
#include <vector>

#include "io/options.h"
#include "tools/testset/problem_file.h"

// The stress loop's own options.
extern const std::vector<KnownOption> stress_options;
extern const char *const stress_help;

// Runs the loop as `line` says (its limits and bounds are the problem's, merged already);
// `bounds` are the validator's options, as words, that the shrunk case must keep. Returns 0 when a
// failing case was written to -o FILE, 1 when none was found within the budget.
int stress_problem(const ProblemSettings &problem, const CommandLine &line,
                   const std::vector<std::string> &bounds);
