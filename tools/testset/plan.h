// A test-set plan: one test per line, "gen OPTIONS..." or "file PATH", each perhaps marked
// "sample" or "allow=unique,wrap"; '#' comments and blank lines. Read whole, linear in its size.
#pragma once

#include <string>
#include <vector>

#include "tools/common/allowed.h"

struct PlannedTest {
  int line = 0;      // its line in the plan, from 1
  std::string name;  // "01", "02", ...: plan order, at least two digits
  bool sample = false;
  AllowedWarnings allowed;         // its own allow=, beside what the build allows for all
  bool generated = false;          // a gen line; otherwise a file line
  std::vector<std::string> words;  // gen's options, or the one path as written
  std::string file;                // a file line's path, from the working directory
  // The command part, quoted again: "gen --n=10 --seed=1" or "file hand/tiny.in".
  std::string source() const;
};

struct Plan {
  std::string path;
  std::vector<PlannedTest> tests;
};

// Reads the plan at `path`. A line that cannot be a test is refused, before anything is written,
// as "PATH: line N: ..." with exit_bad_input; a plan or file that cannot be read, exit_file_error.
Plan read_plan(const std::string &path);
