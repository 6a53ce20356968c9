// Number reader and writer. The reader takes eight bytes at a time from a 1 MiB buffer that it
// refills from a file descriptor, and single bytes where fewer remain in the buffer, so the whole
// input is read in one sequential pass and never past what was read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "io/fail.h"
#include "io/test_seam.h"

class INPUT_STREAM {
 public:
  static constexpr int end_of_input = -1;

  // Starts reading `descriptor` from its current position; the buffer is emptied. `name` is
  // the input as the user gave it, which refusals give from now on (io/fail keeps a copy).
  void bind(int descriptor, const char *name);
  // Reads `size` bytes at `data`, which must stay in place while they are read.
  void bind(const void *data, std::size_t size, const char *name);

  const char *name() const { return input_name(); }

  // Remembers the next unread byte for rewind(). Bytes in memory and regular files can be read
  // again as they are; of anything else (a pipe) every byte read from the descriptor from here
  // on is kept until rewind() has given it again. False, remembering nothing, when a regular
  // file's position cannot be had.
  bool mark();
  // Whether a pipe's bytes kept since mark() have passed their limit: the caller should stop
  // reading ahead and rewind.
  bool kept_enough() const { return keeping && kept_bytes > test_seam.kept_limit; }
  // Goes back to the byte mark() remembered.
  void rewind();

  // The next number, as read() below describes.
  bool number(std::int64_t &x);

 private:
  // The next byte (0 to 255), or end_of_input once the stream is exhausted.
  int take() {
    if (cur == end && !refill()) return end_of_input;
    return *cur++;
  }

  bool refill();

  // The next kept chunk into the buffer's place, true while there is one.
  bool replay();

  int descriptor = -1;  // -1 for bytes in memory, which need no refill
  const unsigned char *cur = nullptr;
  const unsigned char *end = nullptr;
  const unsigned char *marked = nullptr;  // for bytes in memory
  long long marked_offset = 0;            // for a file
  // For a pipe: the chunks read since mark(), and while rewound, the next one to give again.
  std::vector<std::vector<unsigned char>> kept;
  std::size_t kept_bytes = 0;
  bool keeping = false;
  std::size_t replaying = 0;  // 1 + the chunk being given again; 0 when none
  unsigned char buffer[1 << 20];
};

extern INPUT_STREAM input;
extern std::FILE *output;  // where write() puts its characters

inline bool is_digit(int c) { return c >= '0' && c <= '9'; }

// Reads the next number: skips non-digits (a '-' among them negates), takes the digits in
// wrapping 64-bit arithmetic and consumes the one character that ends them. Returns false,
// leaving x unchanged, when the input ends before a digit. Bytes 0x80 to 0xFF are negative as
// signed characters, so they are non-digits however a character is narrowed.
inline bool read(std::int64_t &x) { return input.number(x); }

// Writes x in decimal to `output`, with a '-' when negative; no separator.
void write(std::int64_t x);
