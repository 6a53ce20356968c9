// Shrink's outputs, -o and --dot, checked before any search, so that a long search is never
// lost to a file that cannot be written (they are written through tools/common/checked_file.h).
// A few system calls each.
#pragma once

#include <string>
#include <vector>

// Refuses (exit_file_error) an output in `outputs` that cannot be written (its folder missing
// or not writable, a folder in its place, a file not writable), one that is `input` itself
// under any spelling or through a link, or two of them that are one file.
void check_outputs(const std::string &input, const std::vector<std::string> &outputs);
