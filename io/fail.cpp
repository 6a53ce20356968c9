// Formats refusal messages and runs a tool's body; linear in the text shown, and the rest runs
// once a process.
#include "io/fail.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstring>
#include <new>
#include <vector>

namespace {

std::string name_of_program = "program";
std::string usage_subcommand;  // empty, or followed by a space
std::string name_of_input;
bool standard_output_finished = false;
bool closed_at_start[3] = {false, false, false};

// A closed standard descriptor would be the next one open() or pipe() hands out: a pipe of the
// tool's own would then be read as its standard input.
void hold_standard_descriptors() {
  for (int descriptor = 0; descriptor < 3; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) >= 0 || errno != EBADF) continue;
    closed_at_start[descriptor] = true;
    const int held = open("/dev/null", descriptor == 0 ? O_WRONLY : O_RDONLY);
    if (held >= 0 && held != descriptor) {
      dup2(held, descriptor);
      close(held);
    }
  }
}

// The length of the well-formed UTF-8 character at `text`, `left` bytes being there; 0 when
// the bytes there are not one (a stray continuation, an overlong form, a surrogate, a cut).
std::size_t character_length(const unsigned char *text, std::size_t left) {
  const unsigned char lead = text[0];
  if (lead < 0x80) return 1;
  const std::size_t length = lead >= 0xc2 && lead <= 0xdf   ? 2
                             : lead >= 0xe0 && lead <= 0xef ? 3
                             : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                            : 0;
  if (length == 0 || left < length) return 0;
  // The second byte's range narrows after the leads that could start an overlong form, a
  // surrogate or a code point past U+10FFFF.
  const unsigned char low = lead == 0xe0 ? 0xa0 : lead == 0xf0 ? 0x90 : 0x80;
  const unsigned char high = lead == 0xed ? 0x9f : lead == 0xf4 ? 0x8f : 0xbf;
  if (text[1] < low || text[1] > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (text[i] < 0x80 || text[i] > 0xbf) return 0;
  return length;
}

void report(const char *line) { std::fprintf(stderr, "%s\n", line); }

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

std::string printable_text(const std::string &text) {
  const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
  std::string kept;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = character_length(bytes + at, text.size() - at);
    if (length > 0) {
      kept.append(text, at, length);
      at += length;
      continue;
    }
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", bytes[at++]);
    kept += escaped;
  }
  return printable(kept);
}

std::size_t whole_characters(const std::string &text) {
  const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
  const std::size_t size = text.size();
  // A character cut off leaves its lead and at most two continuation bytes at the end.
  for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
    const unsigned char byte = bytes[size - back];
    if ((byte & 0xc0) == 0x80) continue;
    const std::size_t needs = byte >= 0xf5   ? 1
                              : byte >= 0xf0 ? 4
                              : byte >= 0xe0 ? 3
                              : byte >= 0xc2 ? 2
                                             : 1;
    return needs > back ? size - back : size;
  }
  return size;
}

void set_program_name(const char *argv0) {
  const char *slash = std::strrchr(argv0, '/');
  name_of_program = slash != nullptr ? slash + 1 : argv0;
}

const char *program_name() { return name_of_program.c_str(); }

void set_usage_subcommand(const std::string &subcommand) { usage_subcommand = subcommand + " "; }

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
  throw Refusal(exit_usage, name_of_program + ": " + message + " (see '" + name_of_program + " " +
                                usage_subcommand + "--help')");
}

void finish_stream(std::FILE *file, const char *name) {
  if (file == stdout) standard_output_finished = true;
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

void finish_standard_output() {
  if (!standard_output_finished) finish_stream(stdout, "standard output");
}

bool standard_descriptor_closed(int descriptor) {
  return descriptor >= 0 && descriptor < 3 && closed_at_start[descriptor];
}

int run_tool(int (*body)(int argc, char **argv), int argc, char **argv, RefusalStatus own_status) {
  std::signal(SIGXFSZ, SIG_IGN);
  hold_standard_descriptors();
  if (argc > 0) set_program_name(argv[0]);
  int status = 0;
  try {
    status = body(argc, argv);
    finish_standard_output();
    return status;
  } catch (const Refusal &refusal) {
    report(refusal.what());
    status = refusal.status;
  } catch (const std::bad_alloc &) {
    // The input being read is what needed the memory, when there is one.
    const char *named = name_of_input.empty() ? program_name() : input_name();
    report(printable(std::string(named) + ": the memory it needs cannot be allocated").c_str());
    status = exit_no_memory;
  } catch (const std::exception &failure) {
    report(printable(name_of_program + ": " + failure.what()).c_str());
    status = exit_file_error;
  }
  return own_status != nullptr ? own_status(status) : status;
}
