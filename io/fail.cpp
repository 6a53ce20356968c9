// Formats refusal messages and runs a tool's body; cost is irrelevant, it runs at most once.
#include "io/fail.h"

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstring>
#include <new>
#include <vector>

namespace {

std::string name_of_program = "program";
std::string name_of_input;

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

std::string printable(const std::string &text) {
  static const char letters[] = "abtnvfr";  // the escapes of 7 to 13
  std::string shown;
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      shown += c;
    } else if (byte >= 7 && byte <= 13) {
      shown += '\\';
      shown += letters[byte - 7];
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      shown += escaped;
    }
  }
  return shown;
}

void set_program_name(const char *argv0) {
  const char *slash = std::strrchr(argv0, '/');
  name_of_program = slash != nullptr ? slash + 1 : argv0;
}

const char *program_name() { return name_of_program.c_str(); }

void set_input_name(const std::string &name) { name_of_input = name; }

const char *input_name() { return name_of_input.c_str(); }

// Each refusal ends its own argument list before it throws, as va_start's caller must.
void fail_input(const char *format, ...) {
  std::va_list args;
  va_start(args, format);
  const std::string message = compose(input_name(), format, args);
  va_end(args);
  throw Refusal(exit_bad_input, message);
}

void fail_memory(const char *format, ...) {
  std::va_list args;
  va_start(args, format);
  const std::string message = compose(input_name(), format, args);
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

void fail_usage(const std::string &message) {
  throw Refusal(exit_usage,
                name_of_program + ": " + message + " (see '" + name_of_program + " --help')");
}

void finish_stream(std::FILE *file, const char *name) {
  // A write that already failed (a text longer than the stream's buffer) left its reason in errno.
  const int earlier = std::ferror(file) ? errno : 0;
  errno = 0;
  const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
  const int flush_error = errno;
  errno = 0;
  const bool closed = std::fclose(file) == 0;
  if (flushed && closed) return;
  const int error = !flushed ? (flush_error != 0 ? flush_error : earlier) : errno;
  // An error flag set by an earlier write leaves no errno behind.
  fail_file(name, "cannot be written: %s", std::strerror(error != 0 ? error : EIO));
}

int run_tool(int (*body)(int argc, char **argv), int argc, char **argv) {
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc > 0) set_program_name(argv[0]);
  try {
    return body(argc, argv);
  } catch (const Refusal &refusal) {
    std::fprintf(stderr, "%s\n", refusal.what());
    return refusal.status;
  } catch (const std::bad_alloc &) {
    // The input being read is what needed the memory, when there is one.
    const char *named = name_of_input.empty() ? program_name() : input_name();
    std::fprintf(
        stderr, "%s\n",
        printable(std::string(named) + ": the memory it needs cannot be allocated").c_str());
    return exit_no_memory;
  }
}
