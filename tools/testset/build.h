// Building a whole plan into a folder: the folder prepared, the tests made N at once, the
// manifest rewritten as each one lands, and the strength table at the end. A stop by signal
// ends the running children and leaves the tests that are complete, with their manifest.
#pragma once

#include <optional>
#include <vector>

#include "tools/testset/make_test.h"

// How many tests to make at once by default: one per processor. While several are made at once,
// each solve is held to its share of the processors (--threads), so jobs and solver threads
// together stay within them.
int default_jobs();

// Makes the folder ready for the plan's tests: its skeleton written, leftovers of a stopped
// build removed, and the tests no longer in the plan (or moved by another layout) taken away
// with their records. Returns, per planned test, its record when its files are there, and
// rewrites the manifest to those.
std::vector<std::optional<TestRecord>> prepare_folder(const Plan &plan,
                                                      const BuildSettings &settings);

// Builds every test of `plan`, `jobs` at once; progress on standard error, the strength table on
// standard output. Returns 0 when every test is there; a test that fails stops the build and is
// refused with its plan line (exit_bad_input).
int build_tests(const Plan &plan, const BuildSettings &settings, int jobs);
