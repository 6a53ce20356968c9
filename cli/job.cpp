// Opening, checking and closing the files of one solve; the solve itself is the driver's.
#include "cli/job.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "driver/driver.h"
#include "io/fail.h"
#include "io/number_io.h"
#include "io/trace.h"

namespace {

bool is_standard(const std::string &path) { return path == standard_stream; }

std::string shown_input(const std::string &path) {
  return is_standard(path) ? "standard input" : path;
}

std::string shown_output(const std::string &path) {
  return is_standard(path) ? "standard output" : path;
}

// What a path names, found through the standard stream `descriptor` for "-"; false when it
// does not exist.
bool identify(const std::string &path, int descriptor, struct stat &found) {
  return is_standard(path) ? fstat(descriptor, &found) == 0 : stat(path.c_str(), &found) == 0;
}

bool same_file(const struct stat &a, const struct stat &b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Refuses to write into a file that is the input itself: that would lose the instance, or, on
// standard output (`>> IN`), append to it. A terminal may be standard input and output both.
void check_not_input(const std::string &path, const std::string &input) {
  struct stat written, taken;
  if (identify(path, 1, written) && identify(input, 0, taken) && same_file(written, taken) &&
      (!is_standard(path) || S_ISREG(written.st_mode)))
    fail_file(shown_output(path).c_str(), "is the input %s itself, and is left as it is",
              shown_input(input).c_str());
}

// An input that is not there or may not be read is refused before any answer file is created,
// so that a batch given a pattern that matched nothing leaves no answer behind; an earlier
// answer is emptied all the same. Asks without opening, which could block on a FIFO.
void check_readable(const Job &job) {
  if (is_standard(job.input) || access(job.input.c_str(), R_OK) == 0) return;
  const int error = errno;
  empty_file(job.output);
  if (job.trace) empty_file(*job.trace);
  fail_file(job.input.c_str(), "cannot be opened: %s", std::strerror(error));
}

// Refuses a trace that would go where the answer goes: their lines would mix in one file.
// A terminal or /dev/null may take both.
void check_apart(const std::string &trace, const std::string &answer) {
  struct stat traced, answered;
  if (identify(trace, 1, traced) && identify(answer, 1, answered) && same_file(traced, answered) &&
      !S_ISCHR(traced.st_mode))
    fail_file(shown_output(trace).c_str(),
              "is where the answer goes (%s): a trace needs a file of its own",
              shown_output(answer).c_str());
}

// Created or truncated before the input is opened, which may block (a FIFO with no writer),
// so that no earlier answer outlives this run, even one that is killed.
std::FILE *create(const std::string &path) {
  if (is_standard(path)) return stdout;
  std::FILE *file = std::fopen(path.c_str(), "w");
  if (file == nullptr)
    fail_file(shown_output(path).c_str(), "cannot be created: %s", std::strerror(errno));
  return file;
}

int open_input(const std::string &path) {
  if (is_standard(path)) return 0;
  const int descriptor = open(path.c_str(), O_RDONLY);
  if (descriptor < 0)
    fail_file(shown_input(path).c_str(), "cannot be opened: %s", std::strerror(errno));
  return descriptor;
}

void complete(std::FILE *&file, const std::string &path) {
  finish_stream(std::exchange(file, nullptr), shown_output(path).c_str());
}

}  // namespace

void empty_file(const std::string &path) {
  struct stat found;
  if (is_standard(path) || stat(path.c_str(), &found) != 0 || !S_ISREG(found.st_mode)) return;
  const int descriptor = open(path.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK);
  if (descriptor >= 0) close(descriptor);
}

void run_job(const Job &job) {
  const std::string input_shown = shown_input(job.input);
  set_input_name(input_shown);
  check_not_input(job.output, job.input);
  if (job.trace) check_not_input(*job.trace, job.input);
  check_readable(job);
  // An answer for standard output is held in memory until the run has succeeded: a stream
  // cannot take back what it was given, and a failed run must leave no answer.
  char *held = nullptr;
  std::size_t held_size = 0;
  const bool holding = is_standard(job.output);
  std::vector<const std::string *> created;  // only these are emptied on failure
  const auto abandon = [&] {
    for (std::FILE **file : {&output, &trace})
      if (*file != nullptr && *file != stdout) std::fclose(*file);
    output = trace = nullptr;
    for (const std::string *path : created) empty_file(*path);
    std::free(held);
  };
  try {
    output = holding ? open_memstream(&held, &held_size) : create(job.output);
    if (output == nullptr)
      fail_file("standard output", "cannot be held in memory: %s", std::strerror(errno));
    if (!holding) created.push_back(&job.output);
    if (job.trace) {
      check_apart(*job.trace, job.output);
      trace = create(*job.trace);
      created.push_back(&*job.trace);
    }
    const int descriptor = open_input(job.input);
    input.bind(descriptor, input_shown.c_str());
    solve_instance();
    if (!is_standard(job.input)) close(descriptor);
    if (job.trace) complete(trace, *job.trace);
    if (holding) {
      if (std::fclose(std::exchange(output, stdout)) != 0)
        fail_file("standard output", "cannot be held in memory: %s", std::strerror(errno));
      std::fwrite(held, 1, held_size, stdout);
    }
    complete(output, job.output);
  } catch (const Refusal &) {
    abandon();
    throw;
  } catch (const std::bad_alloc &) {
    // Memory a pipe's kept bytes or a stream's buffer could not have: named like any refusal,
    // so that a batch's line says which instance it was.
    abandon();
    fail_memory("the memory it needs cannot be allocated");
  }
  std::free(held);
}
