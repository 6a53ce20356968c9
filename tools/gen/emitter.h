// Writes the instance's numbers either plainly (single spaces, a line each) or wrapped in random
// non-digit text that reads back to the same numbers; constant work a number.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tools/gen/output_buffer.h"
#include "tools/gen/random.h"

// The noise has its own generator so a noisy run carries exactly the numbers of a plain run.
class Emitter {
 public:
  Emitter(OutputBuffer &sink, bool noisy, std::uint64_t &seeder)
      : out(sink), noise(noisy), rng(seeder) {}

  // `plain_separator` follows the number in plain mode; noise mode ignores it.
  void number(std::int64_t value, char plain_separator);
  // Ends the instance: in noise mode, a last stretch of noise and a line end.
  void end();

 private:
  static constexpr std::size_t max_run = 64;

  std::size_t run_length();
  char noise_char();

  OutputBuffer &out;
  bool noise;
  Rng rng;
  bool first = true;
};
