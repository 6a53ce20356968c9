// `testset pack PROBLEM --format=kattis -o FILE`: the problem as a zip a Kattis-style judge or
// DOMjudge imports as it is: problem.yaml from the folder's settings, data/sample and
// data/secret from the built tests, submissions/, and validators that need none of this kit's
// tools on the judge host. A copy of every test and one run of zip.
#pragma once

#include <string>
#include <vector>

#include "tools/testset/problem_file.h"

// Writes the package to `zip_path`, replacing it whole; `bounds` are the validator's options
// the tests were built with. Refused (exit_bad_input) when a test's files are not those its
// manifest digests, and as every file operation is refused otherwise.
void pack_problem(const ProblemSettings &problem, const std::vector<std::string> &bounds,
                  const std::string &zip_path);
