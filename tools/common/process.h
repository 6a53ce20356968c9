// Runs another program as a child process: no shell, a process group of its own, standard
// streams on files, and whatever it started ended once it has exited.
#pragma once

#include <string>
#include <vector>

struct ChildRun {
  std::vector<std::string> argv;  // argv[0] is the program's path; nothing is looked up on PATH
  std::string standard_input;     // a file to read; empty for /dev/null
  std::string standard_output;    // a file created or emptied for it; empty for /dev/null
  std::string directory;          // where it runs; empty for the working directory
};

struct ChildExit {
  int status = -1;          // its exit status, or -1 when a signal ended it
  int signal = 0;           // the signal that ended it, or 0
  std::string errors;       // what it wrote on standard error, up to 64 KiB
  double cpu_seconds = 0;   // user and system time of it and the children it waited for
  long peak_kilobytes = 0;  // its peak resident set
};

// Runs `run` to its end. A program that cannot be started exits 127 with the reason in `errors`.
// Refused (io/fail.h, exit_file_error) only when no process or file for it can be had here.
ChildExit run_child(const ChildRun &run);

// Ends every child run_child is running, and every one it starts from now on, with SIGKILL to
// its process group; async-signal-safe, for a handler of SIGTERM or SIGINT.
void stop_children();

// The path of this program's executable; refused when it cannot be read.
std::string this_executable();

// The path of the project's tool `name` ("gen", "validate", ...) beside this executable:
// "pathmax-NAME" as installed, or "NAME" as built. Refused when neither is there.
std::string sibling_tool(const std::string &name);
