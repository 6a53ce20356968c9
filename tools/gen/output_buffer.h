// Standard output through one 4 MiB buffer, written with one fwrite each time it fills; numbers
// in decimal two digits at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class OutputBuffer {
 public:
  OutputBuffer() : buffer(capacity) {}
  // Makes room for `count` more characters, flushing if need be.
  void room(std::size_t count) {
    if (length + count > capacity) flush();
  }
  void put(char c) { buffer[length++] = c; }
  void digits(std::uint64_t value);
  void flush();
  // Flushes, then closes standard output; refused when any of it did not reach it.
  void finish();

 private:
  static constexpr std::size_t capacity = std::size_t{1} << 22;
  std::vector<char> buffer;
  std::size_t length = 0;
};
