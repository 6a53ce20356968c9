// Binds "9.in" and "9.out", solves the instance, and turns a refusal into a message and a status.
#include <fcntl.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "app/driver.h"
#include "io/fail.h"
#include "io/number_io.h"

namespace {

// A full disk or a file-size limit shows only at the final flush or close; the answer is not
// complete before both succeed. A part of it must not pass for an answer, so it is removed.
void close_output() {
  std::FILE *file = output;
  output = nullptr;
  errno = 0;
  const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
  int error = errno;
  const bool closed = std::fclose(file) == 0;
  if (flushed && closed) return;
  if (flushed) error = errno;
  if (std::FILE *emptied = std::fopen("9.out", "w")) std::fclose(emptied);
  fail_file("9.out", "cannot be written: %s", std::strerror(error));
}

}  // namespace

int main() {
  // Past a file-size limit a write would end the process by signal, with no message; ignored,
  // the write fails and the failure is reported like any other.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    // "9.out" is truncated before "9.in" is opened, which may block (a FIFO with no writer):
    // no earlier answer outlives this run, even one that is killed.
    output = std::fopen("9.out", "w");
    if (output == nullptr) fail_file("9.out", "cannot be created: %s", std::strerror(errno));
    const int source = open("9.in", O_RDONLY);
    if (source < 0) fail_file("9.in", "cannot be opened: %s", std::strerror(errno));
    input.bind(source, "9.in");
    solve_instance();
    close_output();
  } catch (const Refusal &refusal) {
    std::fprintf(stderr, "%s\n", refusal.what());
    return refusal.status;
  }
  return 0;
}
