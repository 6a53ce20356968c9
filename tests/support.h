// Test helpers written once: run a built program in a scratch directory, and point the
// in-process reader at a string.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tools/common/scratch.h"

// A new empty directory under the temporary directory, removed with all it holds when the
// object goes; the tools' own scratch folder, with what the tests do in it.
class ScratchDirectory : public ScratchFolder {
 public:
  void write(const std::string &name, const std::string &bytes) const;
  // The bytes of a file; "<none>" unless it is a regular file.
  std::string read(const std::string &name) const;
  // The names of the entries, sorted.
  std::vector<std::string> names() const;
};

struct ProcessRun {
  int status;         // exit status, or -1 when the process did not exit normally
  std::string out;    // what it wrote on standard output
  std::string error;  // what it wrote on standard error
};

// Where a program's standard output goes: a file read back afterwards, a full disk, or
// nowhere (closed).
enum class Sink { file, full_disk, closed };

// What a program run may take; -1 for no limit.
struct Limits {
  long file_size = -1;      // bytes in any file it writes
  long address_space = -1;  // bytes of address space (ulimit -v)
};

// Runs `program` with `arguments` in `directory` within `limits`, `standard_input` being all it
// can read on standard input.
ProcessRun run_program(const std::string &program, const std::vector<std::string> &arguments,
                       const std::string &directory, const std::string &standard_input = "",
                       Limits limits = {}, Sink sink = Sink::file);

// The same with standard input closed, as a judge may start a program (`program <&-`).
ProcessRun run_without_standard_input(const std::string &program,
                                      const std::vector<std::string> &arguments,
                                      const std::string &directory, Sink sink = Sink::file);

struct SolverRun {
  int status;          // exit status, or -1 when the process did not exit normally
  std::string answer;  // bytes of "9.out" afterwards ("<none>" unless it is a regular file)
  std::string error;   // what it wrote on standard error
};

// Runs the solver with no arguments in a new empty directory holding `text` as "9.in" (no
// "9.in" when nullopt). `prepare` may arrange the directory further before the run; with
// `no_file_growth` the solver may not write a single byte to any file.
SolverRun run_solver(const std::optional<std::string> &text,
                     const std::function<void(const std::string &directory)> &prepare = {},
                     bool no_file_growth = false);

// Solves `input` in this process and returns what would be written to "9.out"; a refusal
// escapes as the Refusal exception.
std::string solve_in_process(const std::string &input);
// The same for whatever the in-process reader has been given.
std::string solve_what_was_fed();

// The worked instance of examples/9.in, which the README walks through, and its answer.
const std::string &worked_instance();
constexpr const char *worked_answer = "3\n4";

// What `program --version` prints: its name, the version, and the copyright and licence.
std::string version_text(const std::string &program);

// Runs the instance generator with `options` and returns the instance it writes.
std::string generate(const std::string &options);

// Builds the spanning tree of a `vertices`-vertex tree whose edges are `edges` (as in the
// input) and decomposes it, in this process.
void build_tree(std::int64_t vertices, const std::string &edges);

// Makes the in-process number reader take its characters from `text`, held in memory.
void feed(const std::string &text);
// The same through a file descriptor, so that the reader refills its buffer as from a file.
void feed_through_file(const std::string &text);

// Makes the in-process reader take `text` from a socket whose every read gives the next `piece`
// bytes (the last piece may be shorter), as a slow pipe would: the reader sees no regular file.
class FeedInPieces {
 public:
  FeedInPieces(const std::string &text, std::size_t piece);
  // Ends the writer, whatever the reader has left unread.
  ~FeedInPieces();
  FeedInPieces(const FeedInPieces &) = delete;
  FeedInPieces &operator=(const FeedInPieces &) = delete;

 private:
  std::string text;
  int ends[2];
  std::thread writer;
};
