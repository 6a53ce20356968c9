// Opening, checking and closing the files of one solve; the solve itself is the driver's.
#include "app/job.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "app/driver.h"
#include "io/fail.h"
#include "io/number_io.h"
#include "io/trace.h"

namespace {

bool is_standard(const std::string &path) { return path == standard_stream; }

// Refuses to truncate a file that is the input itself: that would lose the instance.
void check_not_input(const std::string &path, const std::string &input) {
  struct stat written, read;
  if (is_standard(path) || stat(path.c_str(), &written) != 0) return;
  const bool same = is_standard(input) ? fstat(0, &read) == 0 : stat(input.c_str(), &read) == 0;
  if (same && written.st_dev == read.st_dev && written.st_ino == read.st_ino)
    fail_file(shown_output(path).c_str(), "is the input %s itself, and is left as it is",
              shown_input(input).c_str());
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

// A full disk or a file-size limit shows only at the final flush or close; the file is not
// complete before both succeed. Returns the error, 0 when there was none.
int finish(std::FILE *file) {
  errno = 0;
  const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
  const int flush_error = errno;
  if (file == stdout) return flushed ? 0 : flush_error;
  const bool closed = std::fclose(file) == 0;
  return !flushed ? flush_error : closed ? 0 : errno;
}

// A part of an answer must not pass for one: a file that was not completed is emptied.
void empty(const std::string &path) {
  if (is_standard(path)) return;
  if (std::FILE *emptied = std::fopen(path.c_str(), "w")) std::fclose(emptied);
}

}  // namespace

std::string shown_input(const std::string &path) {
  return is_standard(path) ? "standard input" : path;
}

std::string shown_output(const std::string &path) {
  return is_standard(path) ? "standard output" : path;
}

void run_job(const Job &job) {
  const std::string input_name = shown_input(job.input);
  const bool traced = !job.trace.empty();
  check_not_input(job.output, job.input);
  if (traced) check_not_input(job.trace, job.input);
  // An answer for standard output is held in memory until the run has succeeded: a stream
  // cannot take back what it was given, and a failed run must leave no answer.
  char *held = nullptr;
  std::size_t held_size = 0;
  const bool holding = is_standard(job.output);
  // Only files this run created are emptied on failure.
  std::vector<const std::string *> created;
  auto complete = [&](std::FILE *&file, const std::string &path) {
    const int error = finish(std::exchange(file, nullptr));
    if (error != 0)
      fail_file(shown_output(path).c_str(), "cannot be written: %s", std::strerror(error));
  };
  try {
    output = holding ? open_memstream(&held, &held_size) : create(job.output);
    if (output == nullptr)
      fail_file("standard output", "cannot be held in memory: %s", std::strerror(errno));
    if (!holding) created.push_back(&job.output);
    if (traced) {
      trace = create(job.trace);
      created.push_back(&job.trace);
    }
    const int descriptor = open_input(job.input);
    input.bind(descriptor, input_name.c_str());
    solve_instance();
    if (descriptor != 0) close(descriptor);
    if (traced) complete(trace, job.trace);
    if (holding) {
      std::fclose(std::exchange(output, stdout));
      std::fwrite(held, 1, held_size, stdout);
    }
    complete(output, job.output);
  } catch (const Refusal &) {
    for (std::FILE **file : {&output, &trace})
      if (*file != nullptr && *file != stdout) std::fclose(*file);
    output = trace = nullptr;
    for (const std::string *path : created) empty(*path);
    std::free(held);
    throw;
  }
  std::free(held);
}
