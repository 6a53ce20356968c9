// What the runner prints: a line per test as it ends, then a summary, or all of it as one JSON
// object. Linear in the tests.
#pragma once

#include <cstdio>
#include <optional>
#include <vector>

#include "tools/runner/runner.h"

// "01: OK, 0.12 s, 3.4 MB", then for anything but OK how it ended or what the checker said. A
// peak the kernel cannot tell from the runner's own reads "under 3.6 MB".
void print_result(std::FILE *out, const TestResult &result);

// Whether the results bear out `expected`: every test OK for OK, else at least one test with it.
bool expectation_held(const std::vector<TestResult> &results, Verdict expected);

// The verdict counts, the slowest test's CPU time against the limit, and the expectation.
void print_summary(std::FILE *out, const std::vector<TestResult> &results, const RunLimits &limits,
                   Verdict expected, bool held);

// Every result, the counts, the slowest test, the limits, --stdio and the expectation as one
// JSON object.
void print_json(std::FILE *out, const std::vector<TestResult> &results,
                const RunnerSettings &settings, std::optional<Verdict> expected, bool held);
