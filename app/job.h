// One instance solved from a named input into a named output, with an optional trace: the
// files are opened, checked and closed here, and a failed run leaves no answer behind.
#pragma once

#include <string>

// "-" names standard input or standard output.
constexpr const char *standard_stream = "-";

struct Job {
  std::string input;
  std::string output;
  std::string trace;  // empty when no trace is wanted
};

// The name messages give a file: the path as the user gave it, or the standard stream's name.
std::string shown_input(const std::string &path);
std::string shown_output(const std::string &path);

// Solves the job's instance. A refusal escapes as Refusal, after the output and trace files
// have been emptied.
void run_job(const Job &job);
