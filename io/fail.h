// The one way the solver refuses: a Refusal carrying a one-line message and an exit status.
// main() prints it on standard error; tests and fuzz targets catch it in-process.
#pragma once

#include <stdexcept>

// Exit statuses: the instance broke a rule of the input, or a data file could not be used.
constexpr int exit_bad_input = 1;
constexpr int exit_file_error = 2;

struct Refusal : std::runtime_error {
  Refusal(int status, const char *message) : std::runtime_error(message), status(status) {}
  int status;
};

// Refuses the input being read: the message reads "<input name>: <what is wrong>".
[[noreturn]] void fail_input(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Refuses because `file` could not be opened, read or written; `format` carries the reason.
[[noreturn]] void fail_file(const char *file, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
