// Test helpers written once: run the built solver on an input in a scratch directory, and point
// the in-process reader at a string.
#pragma once

#include <functional>
#include <optional>
#include <string>

struct SolverRun {
  int status;          // exit status, or -1 when the process did not exit normally
  std::string answer;  // bytes of "9.out" afterwards ("<none>" unless it is a regular file)
  std::string error;   // what it wrote on standard error
};

// Runs the solver in a new empty directory holding `input` as "9.in" (no "9.in" when nullopt).
// `prepare` may arrange the directory further before the run; with `no_file_growth` the solver
// may not write a single byte to any file (standard error goes to a pipe).
SolverRun run_solver(const std::optional<std::string> &input,
                     const std::function<void(const std::string &directory)> &prepare = {},
                     bool no_file_growth = false);

// Solves `input` in this process and returns what would be written to "9.out"; a refusal
// escapes as the Refusal exception.
std::string solve_in_process(const std::string &input);

// Runs the instance generator with `options` and returns the instance it writes.
std::string generate(const std::string &options);

// Makes the in-process number reader take its characters from `text`.
void feed(const std::string &text);
