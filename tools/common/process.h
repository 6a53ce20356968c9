// Runs another program as a child process: no shell, a process group of its own, standard
// streams on files, limits held by the kernel, and whatever it started ended once it has exited.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a child may take; 0 leaves a limit as this process has it.
struct ChildLimits {
  // The program is killed once its own CPU clock passes this, watched while it runs; RLIMIT_CPU
  // in whole seconds at least this holds it and the children it starts as well.
  double cpu_seconds = 0;
  double wall_seconds = 0;         // the group is killed once this much real time has passed
  std::uint64_t memory_bytes = 0;  // RLIMIT_DATA: the private writable memory it may map
  std::uint64_t stack_bytes = 0;   // RLIMIT_STACK
  std::uint64_t output_bytes = 0;  // RLIMIT_FSIZE: the largest file it may write, stderr's too
};

struct ChildRun {
  std::vector<std::string> argv;  // argv[0] is the program's path; nothing is looked up on PATH
  std::string standard_input;     // a file to read; empty for /dev/null
  std::string standard_output;    // a file created or emptied for it; empty for /dev/null
  std::string directory;          // where it runs; empty for the working directory
  ChildLimits limits;             // with any limit set, it also dumps no core
};

struct ChildExit {
  // False when the program could not be started (no such file, a missing interpreter, an exec
  // format error): `errors` then says why, and status is 127.
  bool started = true;
  int status = -1;          // its exit status, or -1 when a signal ended it
  int signal = 0;           // the signal that ended it, or 0
  std::string errors;       // what it wrote on standard error, up to 64 KiB
  double cpu_seconds = 0;   // user and system time of it and the children it waited for
  long peak_kilobytes = 0;  // the largest resident set of it or of a child it waited for
  // This process's peak resident set once the child ended: the kernel counts the memory the
  // child borrowed until it exec'd into its peak, so a peak no higher says only that the program
  // itself stayed below it.
  long borrowed_kilobytes = 0;
  double wall_seconds = 0;        // from its start to its end
  bool out_of_wall_time = false;  // ended by the wall-time limit
  bool out_of_cpu_time = false;   // ended by the watch on its CPU clock
};

// Runs `run` to its end. Its standard error is kept in an unlinked file in the temporary
// directory that no other child sees.
// Once it has exited, its process group is killed, and so is every process it left behind that
// has since come to this one: the first call makes this process their reaper
// (PR_SET_CHILD_SUBREAPER), so a double fork that left the group ends too. A caller therefore
// keeps no children of its own beside those it runs here. Safe to call from several threads.
// Refused (io/fail.h, exit_file_error) only when no process or file for it can be had here.
// Stops are caught first (tools/common/stop.h): once one has begun, this never returns.
ChildExit run_child(const ChildRun &run);

// Ends every child run_child is running, and every one it starts from now on, with SIGKILL to
// its process group; async-signal-safe, for a handler of SIGTERM or SIGINT.
void stop_children();

// Waits until no run_child is between starting its child and having reaped all it left, or
// until `seconds` have passed: after stop_children(), until the runs have ended.
void wait_for_runs(double seconds);

// Whether `path` is a regular file this process may execute.
bool runnable_file(const std::string &path);

// The first runnable file named `name` in a folder of PATH (/usr/bin:/bin when unset), as a
// shell would find it, relative when PATH's folder is; empty when there is none.
std::string program_on_path(const std::string &name);

// The path of this program's executable; refused when it cannot be read.
std::string this_executable();

// The path of the project's tool `name` ("gen", "validate", ...) beside this executable:
// "pathmax-NAME" as installed, or "NAME" as built. Refused when neither is there.
std::string sibling_tool(const std::string &name);
