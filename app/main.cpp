// Binds "9.in" and "9.out", solves the instance, and turns a refusal into a message and a status.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/driver.h"
#include "io/fail.h"
#include "io/number_io.h"

namespace {

void close_output() {
  // A full disk shows only at the final flush or close; the answer is not complete before both succeed.
  if (std::fflush(output) != 0 || std::ferror(output))
    fail_file("9.out", "cannot be written: %s", std::strerror(errno));
  std::FILE *file = output;
  output = nullptr;
  if (std::fclose(file) != 0) fail_file("9.out", "cannot be written: %s", std::strerror(errno));
}

}  // namespace

int main() {
  try {
    // "9.out" is truncated even when "9.in" is missing, so no earlier answer outlives this run.
    std::FILE *source = std::fopen("9.in", "r");
    int open_error = errno;
    output = std::fopen("9.out", "w");
    if (output == nullptr) fail_file("9.out", "cannot be created: %s", std::strerror(errno));
    if (source == nullptr) fail_file("9.in", "cannot be opened: %s", std::strerror(open_error));
    input.bind(source);
    solve_instance();
    close_output();
  } catch (const Refusal &refusal) {
    std::fprintf(stderr, "%s\n", refusal.what());
    return refusal.status;
  }
  return 0;
}
