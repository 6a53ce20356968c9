// A solution for the runner's and shrink's tests: the reference model (tests/reference.cpp, with
// whatever fault it was built with) on "9.in" into "9.out", or with --stdio on the standard
// streams. Built with PLANTED_FLOOD it writes without end; with PLANTED_SLEEPER it first leaves
// a sleeping process behind; with PLANTED_STATIC_ARRAY it holds 512 MiB of static data; with
// PLANTED_MEMORY_WAYS it first does what its argument says to memory ("thread": solves on a
// thread of its own; "allocation": one allocation of 1 GiB; "stack MB": that much stack).
// Costs what the model costs.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/reference.h"

namespace {

#ifdef PLANTED_SLEEPER
// Leaves a process that sleeps: "group" forks it in the run's process group, "session" makes it
// leave the group with setsid(), "orphan" also forks twice so that its parent is gone. Its
// number is appended to `record` before this returns.
void leave_sleeper(const std::string &how, const char *record) {
  int ready[2];
  if (pipe(ready) != 0) _exit(9);
  if (fork() == 0) {
    if (how != "group") setsid();
    if (how == "orphan" && fork() != 0) _exit(0);
    std::ofstream(record, std::ios::app) << getpid() << "\n";
    close(ready[0]);
    if (write(ready[1], "x", 1) != 1) _exit(9);
    close(ready[1]);
    for (;;) pause();
  }
  close(ready[1]);
  char byte;
  if (read(ready[0], &byte, 1) != 1) _exit(9);
}
#endif

#ifdef PLANTED_STATIC_ARRAY
volatile char static_hoard[std::size_t{512} << 20];
#endif

#ifdef PLANTED_MEMORY_WAYS
// Writes to every page of `frames` frames of 64 KiB of stack.
int use_stack(int frames) {
  volatile char frame[64 << 10];
  for (std::size_t k = 0; k < sizeof frame; k += 4096) frame[k] = 1;
  return frames > 1 ? use_stack(frames - 1) + frame[0] : frame[0];
}
#endif

int solve(int argc, char **argv);

}  // namespace

int main(int argc, char **argv) {
#ifdef PLANTED_STATIC_ARRAY
  static_hoard[argc] = 1;
#endif
#ifdef PLANTED_MEMORY_WAYS
  const bool stdio = argc > 1 && std::strcmp(argv[1], "--stdio") == 0;
  if (argc < 2 + stdio) return 9;
  const std::string way = argv[1 + stdio];
  if (way == "thread") {
    int status = 9;
    std::thread([&] { status = solve(argc, argv); }).join();
    return status;
  }
  if (way == "allocation") {
    char *hoard = new char[std::size_t{1} << 30];
    hoard[argc] = 1;
    if (hoard[argc + 1] == 7) return 9;
  }
  if (way == "stack" && argc > 2 + stdio && use_stack(16 * std::atoi(argv[2 + stdio])) == 7)
    return 9;
#endif
  return solve(argc, argv);
}

namespace {

int solve(int argc, char **argv) {
  const bool stdio = argc > 1 && std::strcmp(argv[1], "--stdio") == 0;
#ifdef PLANTED_SLEEPER
  if (argc < 3 + stdio) return 9;
  leave_sleeper(argv[1 + stdio], argv[2 + stdio]);
#endif
  std::ifstream file;
  if (!stdio) file.open("9.in", std::ios::binary);
  std::istream &in = stdio ? std::cin : file;
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::FILE *out = stdio ? stdout : std::fopen("9.out", "w");
  if (out == nullptr) return 2;
#ifdef PLANTED_FLOOD
  (void)text;
  static const char line[1 << 16] = {'1'};
  for (;;)
    if (std::fwrite(line, 1, sizeof line, out) != sizeof line) return 2;
#else
  const std::string answer = model_answer(text);
  return std::fwrite(answer.data(), 1, answer.size(), out) == answer.size() && std::fclose(out) == 0
             ? 0
             : 2;
#endif
}

}  // namespace
