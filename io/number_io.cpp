// Buffer refill and the decimal writer; the writer runs twice per instance.
#include "io/number_io.h"

#include <cerrno>
#include <cstring>

#include "io/fail.h"

INPUT_STREAM input;
std::FILE *output = stdout;

void INPUT_STREAM::bind(std::FILE *source) {
  file = source;
  cur = end = buffer;
}

bool INPUT_STREAM::refill() {
  std::size_t got = std::fread(buffer, 1, sizeof buffer, file);
  if (got == 0 && std::ferror(file)) fail_file("9.in", "cannot be read: %s", std::strerror(errno));
  cur = buffer;
  end = buffer + got;
  return got != 0;
}

void write(std::int64_t x) {
  // The magnitude is taken in unsigned arithmetic so that the most negative value keeps all 19
  // digits.
  std::uint64_t magnitude = static_cast<std::uint64_t>(x);
  if (x < 0) {
    std::fputc('-', output);
    magnitude = 0 - magnitude;
  }
  char digits[20];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (count > 0) std::fputc(digits[--count], output);
}
