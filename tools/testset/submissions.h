// A problem's submissions: the Kattis folders under submissions/ (the folder is the verdict the
// setter expects) and those named on the command line, each made a command to run, and the
// Kattis expectation each is judged by. A listing of five folders, a compile per changed source.
#pragma once

#include <string>
#include <vector>

#include "tools/runner/verdict.h"

struct Submission {
  std::string name;                  // "accepted/main.cpp", or the NAME of --solution
  std::vector<std::string> command;  // argv; a C++ source compiled, a Python file under python3
  Verdict expected = Verdict::ok;    // what the folder says it should get
};

// The verdict folders of a Kattis package, with the verdict each expects.
struct VerdictFolder {
  const char *folder;
  Verdict expected;
};
extern const VerdictFolder verdict_folders[5];

// The command that runs the submission file `path`: a C++ source compiled with `compile` into
// `cache`, a .py under python3, anything else as it is.
std::vector<std::string> submission_command(const std::string &path, const std::string &cache,
                                            const std::string &compile);

// Every file of `problem`/submissions/FOLDER/ for each verdict folder, in name order: a C++ source
// compiled with `compile` into `cache`, a .py run with python3, anything else run as it is.
std::vector<Submission> folder_submissions(const std::string &problem, const std::string &cache,
                                           const std::string &compile);

// `text` of --solution=NAME=COMMAND as a submission expecting `expected`; COMMAND is split into
// words as a shell would, with no shell. Refused with exit_usage when it has no NAME or COMMAND.
Submission named_submission(const std::string &text, Verdict expected);

// The Kattis rule: an accepted submission gets OK on every test; any other gets its folder's
// verdict on at least one test and OK or that verdict on every other. PE counts as WA.
bool expectation_met(Verdict expected, const std::vector<Verdict> &verdicts);
