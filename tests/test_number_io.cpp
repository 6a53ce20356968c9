// The number reader and writer against a table of inputs that matter.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "io/number_io.h"
#include "tests/support.h"

namespace {

std::vector<std::int64_t> read_all(const std::string &text) {
  feed(text);
  std::vector<std::int64_t> numbers;
  std::int64_t x;
  while (read(x)) numbers.push_back(x);
  return numbers;
}

struct ReadCase {
  std::string text;
  std::vector<std::int64_t> numbers;
};

TEST(Read, TakesNumbersAsTheSyntaxSays) {
  const std::vector<ReadCase> cases = {
      {"12abc34", {12, 34}},
      {"  -  42", {-42}},
      {"-x5 --5", {-5, -5}},
      {"4-2", {4, 2}},
      {"5--3", {5, -3}},
      {"007 -0", {7, 0}},
      {"4\xff"
       "2",
       {4, 2}},
      {"\xef\xbb\xbf"
       "5 6",
       {5, 6}},
      {"1\r\n2\t3,4", {1, 2, 3, 4}},
      {"9223372036854775807", {INT64_MAX}},
      {"9223372036854775808", {INT64_MIN}},
      {"-9223372036854775808", {INT64_MIN}},
      {"18446744073709551615 -18446744073709551615", {-1, 1}},
      {"18446744073709551616", {0}},
      {"", {}},
      {"- -x \x80", {}},
      // Runs that fill or cross the eight bytes the reader takes at once.
      {"12345678 123456789 1234567890123456 12345678901234567",
       {12345678, 123456789, 1234567890123456, 12345678901234567}},
      {"00000000000000000000000000000000000000042", {42}},
      {"340282366920938463463374607431768211457", {1}},  // 2^128 + 1
      {"1234567-8 12-34567890 123456789-1", {1234567, 8, 12, 34567890, 123456789, 1}},
      {"abcdefgh-ijklmno5 abcdefghijklmno-5 -abcdefghijklmnop5", {-5, -5, -5}},
      // The bytes just outside '0' to '9', and those with the high bit set, are non-digits.
      {"x\xb0\xb9\xad\xff"
       "9 \x7f-\x80\x2f\x3a"
       "7",
       {9, -7}},
      {"1\n2\n3\n4\n5\n6\n7\n8\n9", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const ReadCase &c : cases) EXPECT_EQ(read_all(c.text), c.numbers) << "input: " << c.text;
}

// Every place of the number and its sign around a refill of the 1 MiB buffer.
TEST(Read, NumberStraddlingTheBufferEdgeIsWhole) {
  for (std::size_t pad = (1u << 20) - 18; pad <= (1u << 20); ++pad) {
    std::string text(pad, ' ');
    text += "-123456 7";
    feed_through_file(text);
    std::vector<std::int64_t> numbers;
    for (std::int64_t x; read(x);) numbers.push_back(x);
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{-123456, 7})) << "padding " << pad;
  }
}

const std::vector<std::string> pieced_texts = {
    "3 2 1\n-5 7 12345678901234567890\n1 2 -40\n  2 3 9\n--17 x-8 5-3",
    "1234567890123456789012345 -1 2-3 \xff\xfe-9 abcdefghijklmnopqrstuvwxyz-6",
};

// Pieces of every small size, so that a number, its sign and its end fall on each side of
// every read.
TEST(Read, SameNumbersWhateverPiecesTheInputComesIn) {
  for (const std::string &text : pieced_texts) {
    const std::vector<std::int64_t> whole = read_all(text);
    for (std::size_t piece = 1; piece <= 20; ++piece) {
      FeedInPieces pieces(text, piece);
      std::vector<std::int64_t> numbers;
      for (std::int64_t x; read(x);) numbers.push_back(x);
      EXPECT_EQ(numbers, whole) << "pieces of " << piece << " bytes: " << text;
    }
  }
}

// From a pipe, rewind() gives again every byte read since mark(), in order, however the reads
// cut them, and the descriptor takes over after them.
TEST(Read, RewindGivesTheKeptPiecesAgain) {
  for (const std::string &text : pieced_texts) {
    const std::vector<std::int64_t> whole = read_all(text);
    for (std::size_t piece : {1, 3, 8, 9, 64}) {
      FeedInPieces pieces(text, piece);
      std::int64_t x;
      std::vector<std::int64_t> numbers;
      for (int i = 0; i < 3 && read(x); ++i) numbers.push_back(x);
      ASSERT_TRUE(input.mark());
      for (int skipped = 0; skipped < 4 && read(x);) ++skipped;
      input.rewind();
      while (read(x)) numbers.push_back(x);
      EXPECT_EQ(numbers, whole) << "pieces of " << piece << " bytes: " << text;
    }
  }
}

TEST(Read, EndBeforeADigitLeavesTheTargetAlone) {
  feed("8 -");
  std::int64_t x = 0;
  ASSERT_TRUE(read(x));
  x = 99;
  EXPECT_FALSE(read(x));
  EXPECT_EQ(x, 99);
  EXPECT_FALSE(read(x));
}

TEST(Write, PrintsDecimalWithSign) {
  const std::vector<std::pair<std::int64_t, std::string>> cases = {
      {0, "0"},
      {-7, "-7"},
      {120, "120"},
      {INT64_MAX, "9223372036854775807"},
      {INT64_MIN, "-9223372036854775808"}};
  for (const auto &[value, text] : cases) {
    char *bytes = nullptr;
    std::size_t length = 0;
    output = open_memstream(&bytes, &length);
    write(value);
    std::fclose(output);
    output = stdout;
    EXPECT_EQ(std::string(bytes, length), text);
    std::free(bytes);
  }
}

}  // namespace
