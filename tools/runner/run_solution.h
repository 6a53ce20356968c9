// The runner's command line, shared by every tool that runs a solution: its options and their
// help, the settings they give, and `run_solution`, the body of `testset run DIR -- COMMAND...`.
#pragma once

#include <string>
#include <vector>

#include "io/options.h"
#include "tools/runner/runner.h"

// --stdio, --time-limit, --memory-limit, --stack-limit, --output-limit: how a solution runs.
extern const std::vector<KnownOption> limit_options;
extern const char *const limit_help;  // their lines for a tool's --help, and the safety note
// --jobs, --json, --expect: how the runner reports.
extern const std::vector<KnownOption> report_options;
extern const char *const report_help;

// `name` as an absolute path: itself when it holds a slash, else the first runnable file of
// that name on PATH, as a shell would find it. Refused (exit_file_error) when there is none.
std::string program_path(const std::string &name);

// The settings the limit options give for `command` (split already, argv[0] a path or a name
// to find on PATH); --jobs as well when the tool takes it. The checker is the sibling `check`.
// Refused with exit_usage for a value out of range, with exit_file_error when the program is
// not there.
RunnerSettings runner_settings(const CommandLine &line, const std::vector<std::string> &command);

// Runs `command` over `tests` as `line` says, prints a line per test as it ends and a summary
// (or, with --json, the JSON object on standard output and the lines on standard error), and
// returns the exit status: 0 when the expectation held (with no --expect, that all are OK),
// 1 when not. Refusals (a file that cannot be used, a bad option) escape as Refusal.
int run_solution(const std::vector<TestCase> &tests, const std::vector<std::string> &command,
                 const CommandLine &line);
