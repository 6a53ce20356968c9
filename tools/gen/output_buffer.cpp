// A failed write is refused at once, with the system's reason.
#include "tools/gen/output_buffer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "io/fail.h"

namespace {

// Formats numbers from the last digit backwards, two digits per division through a table of pairs,
// and hands the filled buffer to stdout.
constexpr const char *digit_pairs =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

}  // namespace

void OutputBuffer::digits(std::uint64_t value) {
  // Enough for the 20 digits of 2^64-1.
  char text[24];
  char *end = text + sizeof text;
  char *first = end;
  while (value >= 100) {
    const unsigned pair = static_cast<unsigned>(value % 100) * 2;
    value /= 100;
    *--first = digit_pairs[pair + 1];
    *--first = digit_pairs[pair];
  }
  // One or two digits remain: 12345 has given 45 and 23 and leaves 1.
  if (value >= 10) {
    const unsigned pair = static_cast<unsigned>(value) * 2;
    *--first = digit_pairs[pair + 1];
    *--first = digit_pairs[pair];
  } else {
    *--first = static_cast<char>('0' + value);
  }
  // Nothing here checks the capacity, so room() must come first.
  std::memcpy(&buffer[length], first, static_cast<std::size_t>(end - first));
  length += static_cast<std::size_t>(end - first);
}

void OutputBuffer::flush() {
  if (length != 0 && std::fwrite(buffer.data(), 1, length, stdout) != length)
    fail_file("standard output", "cannot be written: %s", std::strerror(errno));
  length = 0;
}

// The flush comes first, or the buffered tail would be lost.
void OutputBuffer::finish() {
  flush();
  finish_standard_output();
}
