// Formats refusal messages and runs a tool's body; cost is irrelevant, it runs at most once.
#include "io/fail.h"

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "io/number_io.h"
#include "io/options.h"

namespace {

// Any length: a message names files by the paths the user gave, however long.
std::string compose(const char *file, const char *format, std::va_list args) {
  std::va_list measuring;
  va_copy(measuring, args);
  const int length = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  std::vector<char> what(length > 0 ? length + 1 : 1, '\0');
  std::vsnprintf(what.data(), what.size(), format, args);
  return std::string(file) + ": " + what.data();
}

}  // namespace

// Each refusal ends its own argument list before it throws, as va_start's caller must.
void fail_input(const char *format, ...) {
  std::va_list args;
  va_start(args, format);
  const std::string message = compose(input.name(), format, args);
  va_end(args);
  throw Refusal(exit_bad_input, message);
}

void fail_memory(const char *format, ...) {
  std::va_list args;
  va_start(args, format);
  const std::string message = compose(input.name(), format, args);
  va_end(args);
  throw Refusal(exit_no_memory, message);
}

void fail_file(const char *file, const char *format, ...) {
  std::va_list args;
  va_start(args, format);
  const std::string message = compose(file, format, args);
  va_end(args);
  throw Refusal(exit_file_error, message);
}

void finish_standard_output() {
  // A write that already failed (a text longer than the stream's buffer) left its reason in errno.
  if (!std::ferror(stdout)) errno = 0;
  const bool flushed = std::fflush(stdout) == 0 && !std::ferror(stdout);
  const int error = errno;
  if (std::fclose(stdout) != 0 || !flushed)
    fail_file("standard output", "cannot be written: %s", std::strerror(flushed ? errno : error));
}

int run_tool(int (*body)(int argc, char **argv), int argc, char **argv) {
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    return body(argc, argv);
  } catch (const Refusal &refusal) {
    std::fprintf(stderr, "%s\n", refusal.what());
    return refusal.status;
  } catch (const std::bad_alloc &) {
    std::fprintf(stderr, "%s: the memory it needs cannot be allocated\n", program_name());
    return exit_no_memory;
  }
}
