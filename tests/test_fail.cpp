// The ground floor: names kept printable and owned, and the last check of a written stream.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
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

// Text a program wrote: escaped as a name is, and each byte of no well-formed UTF-8 character
// escaped too; `whole` is the text cut to a length without a character cut off.
struct TextCase {
  const char *name;
  std::string text, shown, whole;
};

void PrintTo(const TextCase &c, std::ostream *os) { *os << c.name; }

class PrintableText : public testing::TestWithParam<TextCase> {};

TEST_P(PrintableText, IsUtf8AndOneLine) {
  EXPECT_EQ(printable_text(GetParam().text), GetParam().shown);
  EXPECT_EQ(GetParam().text.substr(0, whole_characters(GetParam().text)), GetParam().whole);
}

const TextCase text_cases[] = {
    {"plain", "ok", "ok", "ok"},
    {"controls", std::string("a\0\x1b[m\n", 6), "a\\x00\\x1b[m\\n", std::string("a\0\x1b[m\n", 6)},
    {"two, three and four bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80",
     "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
    {"a high byte alone", "a\xff", "a\\xff", "a\xff"},
    {"a stray continuation",
     "\x80"
     "a",
     "\\x80a",
     "\x80"
     "a"},
    {"an overlong form", "\xc0\xaf", "\\xc0\\xaf", "\xc0\xaf"},
    {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80", "\xed\xa0\x80"},
    {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80", "\xf4\x90\x80\x80"},
    {"cut after a lead", "a\xe2", "a\\xe2", "a"},
    {"cut inside a character", "a\xf0\x9f\x98", "a\\xf0\\x9f\\x98", "a"},
};
INSTANTIATE_TEST_SUITE_P(Bytes, PrintableText, testing::ValuesIn(text_cases), RowName());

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

// Whatever a tool's body throws ends in one line and a status at run_tool, which a tool with
// statuses of its own maps.
int throws_foreign(int, char **) { throw std::runtime_error("a foreign failure"); }
int refuses(int, char **) { fail_usage("no such option"); }

TEST(RunTool, ConvertsEveryFailureAtOneBoundary) {
  static char name[] = "/bin/tool";
  static char *argv[] = {name, nullptr};
  EXPECT_EXIT(std::exit(run_tool(throws_foreign, 1, argv)),
              testing::ExitedWithCode(exit_file_error), "^tool: a foreign failure\n$");
  EXPECT_EXIT(std::exit(run_tool(refuses, 1, argv, [](int status) { return status + 10; })),
              testing::ExitedWithCode(exit_usage + 10), "^tool: no such option");
}

}  // namespace
