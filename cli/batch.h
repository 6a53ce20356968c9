// Several instances solved into one directory, each in a process of its own, a few at a time:
// one bad instance does not stop the others, and memory stays that of one instance per job.
#pragma once

#include <string>
#include <vector>

// DIR/NAME.out, NAME being the input's file name without a final ".in"; refused with
// exit_usage when the input names no file ("dir/", ".", "..").
std::string answer_path(const std::string &directory, const std::string &input);

// Solves every input into `directory` (created when missing), `jobs` at once, and prints one
// line per instance on standard error: "<input>: ok <seconds> s", or its refusal. Returns 0
// when every instance was solved, otherwise the largest status of a failed one. Refused before
// anything is solved when two inputs would share an answer file (exit_usage), or an answer
// file is one of the inputs (exit_file_error, naming the answer file).
int run_batch(const std::vector<std::string> &inputs, const std::string &directory, int jobs);
