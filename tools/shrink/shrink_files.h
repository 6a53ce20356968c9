// Shrink's files: the input and scratch files read whole; its outputs, -o and --dot, checked
// before any search, so that a long search is never lost to a file that cannot be written, and
// written whole or not at all. A few system calls each, and the bytes read or written.
#pragma once

#include <string>
#include <vector>

// The bytes of `path`; refused (exit_file_error) with the reason when it cannot be read.
std::string read_whole_file(const std::string &path);

// Refuses (exit_file_error) an output in `outputs` that cannot be written (its folder missing
// or not writable, a folder in its place, a file not writable), one that is `input` itself
// under any spelling or through a link, or two of them that are one file.
void check_outputs(const std::string &input, const std::vector<std::string> &outputs);

// Writes `bytes` to `path` through a new file beside it, renamed over it once whole; a link at
// `path` is followed. Refused (exit_file_error) with the reason when it cannot be.
void write_file_atomically(const std::string &path, const std::string &bytes);
