// A build spread over other machines: one shell command per test, the one test such a command
// makes, and the manifest gathered afterwards from the records the tests left. Each is the work
// of one test, or a digest of every file for the manifest.
#pragma once

#include <string>
#include <vector>

#include "tools/testset/make_test.h"

// Prepares the folder as a build does, then prints, one line each, a command that makes each
// test exactly as build does: this program's make-one with `options` (the build's own, as
// words), the plan and the folder as absolute paths (or `problem`'s folder, when the build is a
// problem folder's), and the test's plan line.
void print_commands(const Plan &plan, const BuildSettings &settings,
                    const std::vector<std::string> &options, const std::string &problem);

// Makes the test on plan line `line`; its progress line on standard error. Refused with
// exit_bad_input when it fails, or when no test is on that line.
void make_one(const Plan &plan, const BuildSettings &settings, const std::string &line);

// Writes the manifest from the records in the folder whose files match them (and, given a plan,
// that are of a line of it), and prints the strength table; refused while a build or make-one
// holds the folder. Returns exit_bad_input, after one line per test left out and, given a plan,
// per planned test with no record taken, when there is any; else 0.
int gather_manifest(const std::string &folder, const std::string &plan_path);
