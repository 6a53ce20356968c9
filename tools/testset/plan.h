// A test-set plan: one test per line, "gen OPTIONS...", "run PROGRAM ARGS..." or "file PATH",
// each perhaps marked "sample" or "allow=unique,wrap"; '#' comments and blank lines; "{seed}" in
// a line's words replaced by a seed of its own. Read whole, linear in its size.
#pragma once

#include <string>
#include <vector>

#include "tools/common/allowed.h"

struct PlannedTest {
  int line = 0;      // its line in the plan, from 1
  std::string name;  // "01", "02", ...: plan order, at least two digits
  bool sample = false;
  AllowedWarnings allowed;         // its own allow=, beside what the build allows for all
  bool generated = false;          // a gen or run line; otherwise a file line
  std::vector<std::string> words;  // gen's options, run's program and arguments, or the path
  std::string file;                // a file line's path, from the working directory
  std::string program;             // a run line's program, from the working directory
  std::string executable;          // what runs it, and its digest: set by prepare_programs
  std::string program_digest;
  // The command part, quoted again: "gen --n=10 --seed=1", "run gen.cpp 5" or "file tiny.in".
  std::string source() const;
};

struct Plan {
  std::string path;
  std::vector<PlannedTest> tests;
};

// The seed "{seed}" stands for in the words of a line whose text (after the marks) is `text`,
// the `repeat`th such line of the plan from 0: the same plan gives the same seeds, and identical
// lines different ones.
std::string line_seed(const std::string &text, int repeat);

// Reads the plan at `path`. A line that cannot be a test is refused, before anything is written,
// as "PATH: line N: ..." with exit_bad_input; a plan or file that cannot be read, exit_file_error.
Plan read_plan(const std::string &path);
