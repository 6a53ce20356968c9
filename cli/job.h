// One instance solved from a named input into a named output, with an optional trace: the
// files are opened, checked and closed here, and a failed run leaves no answer behind.
#pragma once

#include <optional>
#include <string>

// "-" names standard input or standard output.
constexpr const char *standard_stream = "-";

struct Job {
  std::string input;
  std::string output;
  std::optional<std::string> trace;
};

// Solves the job's instance. A refusal escapes as Refusal, after the output and trace files
// this run created have been emptied.
void run_job(const Job &job);

// Empties `path` when it is a regular file, so that no part of an answer passes for one;
// anything else (a FIFO, a device) is left alone, as reopening it could block.
void empty_file(const std::string &path);
