// The ground floor: names kept printable and owned, and the last check of a written stream.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "io/fail.h"
#include "io/number_io.h"
#include "tests/table.h"

namespace {

struct PrintableCase {
  const char *name;
  std::string text, shown;
};

void PrintTo(const PrintableCase &c, std::ostream *os) { *os << c.name; }

class Printable : public testing::TestWithParam<PrintableCase> {};

TEST_P(Printable, EscapesControlCharactersOnly) {
  EXPECT_EQ(printable(GetParam().text), GetParam().shown);
}

const PrintableCase printable_cases[] = {
    {"plain", "tests/a.in", "tests/a.in"},
    {"line end", "a\nb.in", "a\\nb.in"},
    {"tab and carriage return", "\t\r", "\\t\\r"},
    {"escape and delete", "\x1b[1m\x7f", "\\x1b[1m\\x7f"},
    {"a zero byte", std::string("a\0b", 3), "a\\x00b"},
    {"UTF-8 and other high bytes kept", "caf\xc3\xa9 \xff", "caf\xc3\xa9 \xff"},
    {"a backslash kept", "a\\nb", "a\\nb"},
};
INSTANTIATE_TEST_SUITE_P(Names, Printable, testing::ValuesIn(printable_cases), RowName());

// Each refusal's line stays one line, whatever the name holds.
TEST(Refusal, MessageIsOneLine) {
  try {
    fail_file("two\nlines", "cannot be opened: %s", "reason");
    FAIL() << "fail_file returned";
  } catch (const Refusal &refusal) {
    EXPECT_STREQ(refusal.what(), "two\\nlines: cannot be opened: reason");
    EXPECT_EQ(refusal.status, exit_file_error);
  }
}

// The reader is given a name that lives no longer than the call that bound it.
TEST(Refusal, NamesTheInputAfterItsNameIsGone) {
  static const char text[] = "5";
  {
    // Longer than a string holds in place, so that its bytes go back to the heap.
    const std::string name = std::string(40, 'a') + ".in";
    input.bind(text, sizeof text - 1, name.c_str());
  }
  const std::string reuse(43, 'z');  // likely takes the freed bytes
  try {
    fail_input("n = %d is out of range", 0);
    FAIL() << "fail_input returned";
  } catch (const Refusal &refusal) {
    EXPECT_EQ(refusal.what(), std::string(40, 'a') + ".in: n = 0 is out of range");
    EXPECT_EQ(refusal.status, exit_bad_input);
  }
}

TEST(FinishStream, RefusesWhatDidNotReachTheFile) {
  std::FILE *full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  std::fputs("3\n4", full);
  try {
    finish_stream(full, "answer");
    FAIL() << "a write to /dev/full was taken as complete";
  } catch (const Refusal &refusal) {
    EXPECT_STREQ(refusal.what(), "answer: cannot be written: No space left on device");
    EXPECT_EQ(refusal.status, exit_file_error);
  }
  std::FILE *null = std::fopen("/dev/null", "w");
  ASSERT_NE(null, nullptr);
  std::fputs("3\n4", null);
  EXPECT_NO_THROW(finish_stream(null, "answer"));
}

}  // namespace
