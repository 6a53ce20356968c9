// A problem folder's problem.yaml: the Kattis fields a judge reads, and this kit's own section
// ("testset") holding the settings every subcommand takes from the folder. One parse of a
// small file.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/testset/programs.h"

// The kit's settings as a problem.yaml gives them; each option is an option's name (without
// the dashes) and its value as the command line would give it ("" for a flag that is set).
struct ProblemSettings {
  std::string folder;                                       // the problem folder, with a '/'
  std::string name;                                         // Kattis's name, perhaps empty
  std::string plan = "plan.txt";                            // relative to the folder
  std::string tests = "tests";                              // the built tests' folder
  std::string compile = default_compile;                    // how a C++ source is compiled
  std::vector<std::pair<std::string, std::string>> making;  // bounds, --allow, --layout
  std::vector<std::pair<std::string, std::string>> limits;  // the runner's limits, --stdio
  double time_limit = 2;                                    // seconds, as the runner's default
  int memory_limit = 256;                                   // MB

  std::string plan_path() const { return folder + plan; }
  std::string tests_path() const { return folder + tests; }
};

// Whether `path` is a problem folder: it holds problem.yaml and is no built test set (a Kattis
// layout's tests.json beside its own problem.yaml).
bool is_problem_folder(const std::string &path);

// Reads `folder`/problem.yaml. A setting that is not one of the kit's, or a value of the wrong
// form, is refused as "FILE: line N: ..." with exit_bad_input; a file that cannot be read,
// exit_file_error.
ProblemSettings read_problem(const std::string &folder);
