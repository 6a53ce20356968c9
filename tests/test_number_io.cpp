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
  };
  for (const ReadCase &c : cases) EXPECT_EQ(read_all(c.text), c.numbers) << "input: " << c.text;
}

TEST(Read, NumberStraddlingTheBufferEdgeIsWhole) {
  for (std::size_t pad : {(1u << 20) - 3, (1u << 20) - 1, 1u << 20}) {
    std::string text(pad, ' ');
    text += "-123456 7";
    feed_through_file(text);
    std::vector<std::int64_t> numbers;
    for (std::int64_t x; read(x);) numbers.push_back(x);
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{-123456, 7})) << "padding " << pad;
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
