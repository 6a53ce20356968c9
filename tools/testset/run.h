// `testset run DIR -- COMMAND...`: a solution run over every test the manifest lists, each run
// judged through the checker. One run of COMMAND and one of the checker per test.
#pragma once

#include <string>
#include <vector>

#include "io/options.h"
#include "tools/runner/runner.h"

// The tests of `folder`'s tests.json, in its order, as the runner takes them, held to the
// manifest's digests; refused (exit_file_error) when it cannot be read.
std::vector<TestCase> manifest_tests(const std::string &folder);

// Runs `command` over the tests of `folder`'s tests.json, in its order, as the runner's options
// in `line` say; returns the runner's status (0 the expectation held, 1 not). Nothing is
// written into `folder`. A manifest that cannot be read is refused (exit_file_error).
int run_test_set(const std::string &folder, const std::vector<std::string> &command,
                 const CommandLine &line);
