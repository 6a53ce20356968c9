// Formats refusal messages; cost is irrelevant, it runs at most once.
#include "io/fail.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "io/number_io.h"

namespace {

std::string compose(const char *file, const char *format, std::va_list args) {
  char message[512];
  int used = std::snprintf(message, sizeof message, "%s: ", file);
  std::vsnprintf(message + used, sizeof message - used, format, args);
  return message;
}

}  // namespace

void fail_input(const char *format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string message = compose(input.name(), format, args);
  va_end(args);
  throw Refusal(exit_bad_input, message.c_str());
}

void fail_file(const char *file, const char *format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string message = compose(file, format, args);
  va_end(args);
  throw Refusal(exit_file_error, message.c_str());
}
