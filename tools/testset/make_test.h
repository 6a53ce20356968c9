// Making one test of a plan: its input written (by gen, or copied), validated, solved, and its
// files and record written in the work folder; then put in place by rename, so that a test is
// there whole or not at all. Costs one run each of gen, the validator and the solver, and a
// digest of both files.
#pragma once

#include <string>
#include <vector>

#include "io/fail.h"
#include "tools/common/process.h"
#include "tools/testset/layout.h"
#include "tools/testset/plan.h"
#include "tools/testset/record.h"

// How every test of a build is made.
struct BuildSettings {
  std::string folder;  // the test set's folder
  Layout layout = Layout::plain;
  std::vector<std::string> bounds;  // the validator's options given to the build, as words
  AllowedWarnings allowed;          // warnings accepted for every test
  bool force = false;               // build even a test that is up to date
  int solve_threads = 0;            // each solve's --threads; 0 leaves the solver's own default
};

struct TestOutcome {
  enum Kind { built, up_to_date, failed } kind = failed;
  TestRecord record;            // the test as it now is (built or up to date)
  std::string error;            // why it failed: one line, without the program's name
  int status = exit_bad_input;  // the status a failure gives: a file, memory, or the test
  double seconds = 0;
};

// Makes `test`, unless its record shows it is there already from the same line, file, options
// and tools (and its files still match the record; its place in the plan is brought up to date).
// A test built is left in the work folder, whole, for put_in_place. Failures come back in the
// outcome, never as a Refusal, so that other tests of the build go on.
TestOutcome make_test(const PlannedTest &test, const BuildSettings &settings);

// Moves a built test's files and record from the work folder into place: renames only, which a
// full disk does not stop.
void put_in_place(const std::string &folder, const TestRecord &record);
// Removes a test's record and files, record first, so that what stays is no test at all.
void take_away(const std::string &folder, const TestRecord &record);
// Removes whatever the work folder holds of test `name`; never refused.
void discard_work(const std::string &folder, const std::string &name);

// The progress line of a finished test: "[ 7/40] 07 gen --n=999 ... ok 0.62 s".
std::string progress_line(int done, int count, const PlannedTest &test, const TestOutcome &outcome);

// The runs of gen for a gen line, writing `output`, and of the solver answering `input` into
// `output` on `threads` threads (0: the solver's default): the same for a build and for verify.
ChildRun gen_run(const PlannedTest &test, const std::string &output);
ChildRun solver_run(const std::string &input, const std::string &output, int threads = 0);

// The folder the tests' files are written in before they are put in place.
std::string work_folder(const std::string &folder);
