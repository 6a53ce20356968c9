// The noise: which bytes may stand between numbers, and where a '-' may go without signing one.
#include "tools/gen/emitter.h"

#include <cstring>

void Emitter::number(std::int64_t value, char plain_separator) {
  const bool negative = value < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  out.room(max_run + 32);
  if (!noise) {
    if (negative) out.put('-');
    out.digits(magnitude);
    out.put(plain_separator);
    return;
  }
  // The reader consumes the one character ending the previous number, so that
  // character may be anything non-digit, '-' included: it never signs the next one.
  if (!first) out.put(rng.below(8) == 0 ? '-' : noise_char());
  first = false;
  // A '-' in front of zero still reads as zero, so exercise that too.
  const bool minus = negative || (value == 0 && rng.below(4) == 0);
  std::size_t length = run_length();
  if (minus && length == 0) length = 1 + rng.below(3);
  char run[max_run];
  for (std::size_t i = 0; i < length; ++i) run[i] = noise_char();
  if (minus) {
    const std::uint64_t dashes = rng.below(4) == 0 ? 1 + rng.below(3) : 1;
    for (std::uint64_t k = 0; k < dashes; ++k) run[rng.below(length)] = '-';
  }
  for (std::size_t i = 0; i < length; ++i) out.put(run[i]);
  out.digits(magnitude);
}

void Emitter::end() {
  if (noise) {
    out.room(max_run + 4);
    out.put(noise_char());
    const std::size_t length = run_length();
    for (std::size_t i = 0; i < length; ++i) out.put(noise_char());
    out.put('\n');
  }
}

std::size_t Emitter::run_length() {
  const std::uint64_t r = rng.next();
  switch (r & 7) {
    case 0:
    case 1:
    case 2:
    case 3:
      return 0;
    case 4:
    case 5:
      return 1 + (r >> 8) % 3;
    case 6:
      return 4 + (r >> 8) % 12;
    default:
      return 16 + (r >> 8) % (max_run - 16);
  }
}

// Any byte except a digit or '-'.
char Emitter::noise_char() {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  static const char punctuation[] = "!\"#$%&'()*+,./:;<=>?@[\\]^_`{|}~";
  static const char spaces[] = " \n\n\t\r ";
  const std::uint64_t r = rng.next();
  const std::uint64_t h = r >> 8;
  unsigned c;
  switch (r & 15) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
      c = static_cast<unsigned char>(letters[h % (sizeof letters - 1)]);
      break;
    case 6:
    case 7:
    case 8:
      c = static_cast<unsigned char>(punctuation[h % (sizeof punctuation - 1)]);
      break;
    case 9:
    case 10:
      c = static_cast<unsigned char>(spaces[h % (sizeof spaces - 1)]);
      break;
    case 11:
    case 12:
    case 13:
      c = 0x80 + static_cast<unsigned>(h % 128);
      break;
    case 14: {  // control bytes, NUL included, and DEL
      const unsigned k = static_cast<unsigned>(h % 33);
      c = k == 32 ? 0x7f : k;
      break;
    }
    default:  // 0xFF is what a signed-char reader mistakes for EOF
      c = 0xff;
      break;
  }
  unsigned char byte = static_cast<unsigned char>(c);
  char result;
  std::memcpy(&result, &byte, 1);
  return result;
}
