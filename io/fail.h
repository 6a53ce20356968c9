// The one way the tools refuse: a Refusal carrying a one-line message and an exit status.
// run_tool() prints it on standard error; tests and fuzz targets catch it in-process.
#pragma once

#include <stdexcept>
#include <string>

// Exit statuses: the instance broke a rule of the input, a file or stream could not be used,
// the command line could not be followed (and nothing was opened or created), or the instance
// needs more memory than the process may take.
constexpr int exit_bad_input = 1;
constexpr int exit_file_error = 2;
constexpr int exit_usage = 3;
constexpr int exit_no_memory = 4;

struct Refusal : std::runtime_error {
  Refusal(int status, const std::string &message) : std::runtime_error(message), status(status) {}
  int status;
};

// Refuses the input being read: the message reads "<input name>: <what is wrong>".
[[noreturn]] void fail_input(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Refuses the input being read for want of memory: "<input name>: <what it needs>".
[[noreturn]] void fail_memory(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Refuses because `file` could not be opened, read or written; `format` carries the reason.
[[noreturn]] void fail_file(const char *file, const char *format, ...)
    __attribute__((format(printf, 2, 3)));

// Flushes and closes standard output; refused when any of what was written did not reach it.
void finish_standard_output();

// Runs a tool's main body and returns its status; a refusal becomes its one line on standard
// error and its status, and memory that cannot be had becomes exit_no_memory. A write past a file-size limit would end the process by signal, with
// no message: the signal is ignored, so that the write fails and is reported like any other.
int run_tool(int (*body)(int argc, char **argv), int argc, char **argv);
