// Decimal digits eight bytes at a time: which bytes of a word are digits or equal a given byte,
// and the value of a word's leading digits. A handful of integer operations each, no branches.
// Held to a byte-at-a-time decoding by tests/fuzz/fuzz_reader.cpp and tests/test_number_io.cpp.
#pragma once

#include <cstdint>
#include <cstring>

constexpr int word_bytes = 8;
constexpr std::uint64_t every_byte = 0x0101010101010101;  // times a byte: that byte in each place
constexpr std::uint64_t high_bits = every_byte * 0x80;

// Eight bytes from `at`, the first in the lowest place whatever the machine's byte order.
inline std::uint64_t load_word(const unsigned char *at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  word = __builtin_bswap64(word);
#endif
  return word;
}

// The high bit of each byte that is '0' to '9'. Sums are taken on the low seven bits of each
// byte, so none carries into the next; a byte with its own high bit set is no digit.
inline std::uint64_t digit_bytes(std::uint64_t word) {
  const std::uint64_t low = word & ~high_bits;
  const std::uint64_t from_zero = low + every_byte * (0x80 - '0');
  const std::uint64_t past_nine = low + every_byte * (0x80 - '9' - 1);
  return from_zero & ~past_nine & ~word & high_bits;
}

// The high bit of each byte equal to `wanted`, on the same seven-bit sums.
inline std::uint64_t bytes_equal(std::uint64_t word, unsigned char wanted) {
  const std::uint64_t differ = word ^ (every_byte * wanted);
  return ~(((differ & ~high_bits) + ~high_bits) | differ) & high_bits;
}

// Which byte holds the lowest of `marks`' high bits; `marks` must not be 0.
inline int first_marked_byte(std::uint64_t marks) { return __builtin_ctzll(marks) / 8; }

// The value of the first `count` bytes (1 to 8) of `word`, all digits, the first the most
// significant. They are moved to the top behind zeros, so that eight digits are always combined:
// pairs first, then the four pair values with one multiplication each for two of them.
inline std::uint64_t leading_digits_value(std::uint64_t word, int count) {
  std::uint64_t digits = (word & every_byte * 0x0F) << (8 * (word_bytes - count));
  digits = digits * 10 + (digits >> 8);  // byte 2i: digits 2i and 2i + 1 as one number
  constexpr std::uint64_t pairs = 0x000000FF000000FF;
  return ((digits & pairs) * (100 + (std::uint64_t{1000000} << 32)) +
          ((digits >> 16) & pairs) * (1 + (std::uint64_t{10000} << 32))) >>
         32;
}
