// Checking a built test set against its manifest: every file's digest, every answer solved
// again, and, given the plan, every input made again from its line. One run of the solver (and
// of gen) per test.
#pragma once

#include <string>

// Prints one line per mismatch on standard output, then a last line of the count; returns 0 when
// all match and exit_bad_input otherwise. A manifest that cannot be read is refused.
// A run line's C++ source is compiled with `compile`.
int verify_tests(const std::string &folder, const std::string &plan_path,
                 const std::string &compile);
