// The one way the tools refuse, with nothing under it: the names a message gives, text kept
// printable for it, a Refusal carrying a one-line message and an exit status, the last check of
// a written stream, and the one boundary where a tool's failures become its status.
#pragma once

#include <cstddef>
#include <cstdio>
#include <stdexcept>
#include <string>

// Exit statuses: the instance broke a rule of the input, a file or stream could not be used,
// the command line could not be followed (and nothing was opened or created), or the instance
// needs more memory than the process may take.
constexpr int exit_bad_input = 1;
constexpr int exit_file_error = 2;
constexpr int exit_usage = 3;
constexpr int exit_no_memory = 4;

// `text` with each control character written as an escape ("\n", "\x1b"), so that a file name
// holding one cannot break a message across lines.
std::string printable(const std::string &text);
// The same for bytes a program wrote, which may be anything: each byte that is not part of a
// well-formed UTF-8 character is written as an escape too ("\xff"), so the text is UTF-8.
std::string printable_text(const std::string &text);
// The length of `text` without a UTF-8 character cut off at its end, for text cut to a length.
std::size_t whole_characters(const std::string &text);

struct Refusal : std::runtime_error {
  // The message is kept printable.
  Refusal(int exit_status, const std::string &message)
      : std::runtime_error(printable(message)), status(exit_status) {}
  int status;
};

// The name messages give the program: argv[0] without its directory.
void set_program_name(const char *argv0);
const char *program_name();
// The subcommand a usage refusal's "see 'PROGRAM SUBCOMMAND --help'" points to; none by default.
void set_usage_subcommand(const std::string &subcommand);

// The input being read, as the user named it ("standard input" for "-"); a copy is kept.
void set_input_name(const std::string &name);
const char *input_name();

// Refuses the input being read: the message reads "<input name>: <what is wrong>".
[[noreturn]] void fail_input(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Refuses the input being read for want of memory: "<input name>: <what it needs>".
[[noreturn]] void fail_memory(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Refuses because `file` could not be opened, read or written; `format` carries the reason.
[[noreturn]] void fail_file(const char *file, const char *format, ...)
    __attribute__((format(printf, 2, 3)));

// Refuses the command line with exit_usage: "<program>: <message> (see '<program> --help')".
[[noreturn]] void fail_usage(const std::string &message);

// Flushes and closes `file`, written as `name`; refused when any of what was written did not
// reach it: a full disk or a file-size limit shows only at the final flush or close.
void finish_stream(std::FILE *file, const char *name);
// The same for standard output; once it is finished, a second call does nothing.
void finish_standard_output();

// Whether standard descriptor 0, 1 or 2 was closed when run_tool started. run_tool holds each
// closed one with /dev/null opened the other way round, so that no file or pipe the tool opens
// lands there, and a read of a closed standard input or a write to a closed standard output
// fails as it would have.
bool standard_descriptor_closed(int descriptor);

// A tool's own exit status for a refusal's status, for a tool whose statuses are not the ones
// above (a checker's are its verdicts).
using RefusalStatus = int (*)(int refusal_status);

// Runs a tool's main body, finishes standard output, and returns the body's status. Every
// failure is turned into its one line on standard error and a status here, and nowhere else: a
// refusal gives its own, memory that cannot be had exit_no_memory, any other exception (a thread
// or a file the system would not give) exit_file_error; `own_status`, when given, maps each. A
// write past a file-size limit would end the process by signal, with no message: the signal is
// ignored, so that the write fails and is reported like any other.
int run_tool(int (*body)(int argc, char **argv), int argc, char **argv,
             RefusalStatus own_status = nullptr);
