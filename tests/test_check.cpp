// The checker: a table of contestants' answers, each judged in both conventions (testlib's with
// the jury's answer and with the instance solved, and Kattis's), one ctest case per row; then
// the cases where it cannot judge, which must never be a wrong answer.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support.h"
#include "tools/check/judge.h"

namespace {

const std::string worked = "3 3 2\n1 2 3\n1 2 5\n2 3 1\n1 3 10\n1 3 1\n2 2 -4\n";
const std::string worked_answer = "3\n4";  // the solver's bytes: no final line end

struct AnswerCase {
  const char *name;
  std::string out;
  int testlib, kattis;  // the exit statuses
  std::string verdict;  // the one line
};

const AnswerCase answer_cases[] = {
    {"Right", "3\n4", 0, 42, "ok: 3 4"},
    {"RightWithALineEnd", "3\n4\n", 0, 42, "ok: 3 4"},
    {"CarriageReturnsAndLineEnds", "3\r\n4\r\n", 0, 42, "ok: 3 4"},
    {"AnyWhitespace", " \t3 \v\f 4  \n\n", 0, 42, "ok: 3 4"},
    {"WrongTotal", "5\n4\n", 1, 43, "wrong answer: the total is 5, expected 3"},
    {"WrongMaximum", "3\n-4\n", 1, 43, "wrong answer: the final maximum is -4, expected 4"},
    {"BothWrong", "4 3", 1, 43, "wrong answer: the total is 4, expected 3"},
    {"LowestNumber", "3 -9223372036854775808", 1, 43,
     "wrong answer: the final maximum is -9223372036854775808, expected 4"},
    {"Empty", "", 2, 43, "presentation error: the total is missing"},
    {"OnlyWhitespace", " \n", 2, 43, "presentation error: the total is missing"},
    {"MaximumMissing", "3\n", 2, 43, "presentation error: the final maximum is missing"},
    {"ANumberTooMany", "3\n4\n4\n", 2, 43,
     "presentation error: '4' follows the final maximum, and nothing may"},
    {"TextAfterTheAnswer", "3 4 ok", 2, 43,
     "presentation error: 'ok' follows the final maximum, and nothing may"},
    {"PlusSign", "+3 4", 2, 43, "presentation error: the total '+3' is not a decimal number"},
    {"LeadingZero", "3 04", 2, 43, "presentation error: the final maximum '04' has a leading zero"},
    {"MinusZero", "-0 4", 2, 43,
     "presentation error: the total '-0' is not canonical: zero is written 0"},
    {"LettersInANumber", "3x 4", 2, 43,
     "presentation error: the total '3x' is not a decimal number"},
    {"OutOf64Bits", "3 9223372036854775808", 2, 43,
     "presentation error: the final maximum '9223372036854775808' is outside the signed 64-bit "
     "range -9223372036854775808 to 9223372036854775807"},
    {"WrappedTo64Bits", "18446744073709551619 4", 2, 43,
     "presentation error: the total '18446744073709551619' is outside the signed 64-bit range "
     "-9223372036854775808 to 9223372036854775807"},
};

// ctest names each row by its name; gtest shows the row by it too.
void PrintTo(const AnswerCase &c, std::ostream *out) { *out << c.name; }

class CheckAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(CheckAnswer, InBothConventions) {
  const AnswerCase &c = GetParam();
  ScratchDirectory directory;
  directory.write("9.in", worked);
  directory.write("9.ans", worked_answer);
  directory.write("9.out", c.out);
  const ProcessRun given = run_program(CHECKER_PATH, {"9.in", "9.out", "9.ans"}, directory.path());
  EXPECT_EQ(given.status, c.testlib);
  EXPECT_EQ(given.error, c.verdict + "\n");
  EXPECT_EQ(given.out, "");
  const ProcessRun solved = run_program(CHECKER_PATH, {"9.in", "9.out"}, directory.path());
  EXPECT_EQ(solved.status, c.testlib);
  EXPECT_EQ(solved.error, c.verdict + "\n");
  const ProcessRun kattis =
      run_program(CHECKER_PATH, {"--kattis", "9.in", "9.ans", "."}, directory.path(), c.out);
  EXPECT_EQ(kattis.status, c.kattis);
  EXPECT_EQ(kattis.error, "");
  EXPECT_EQ(directory.read("judgemessage.txt"), c.verdict + "\n");
}

INSTANTIATE_TEST_SUITE_P(Answers, CheckAnswer, testing::ValuesIn(answer_cases),
                         [](const testing::TestParamInfo<AnswerCase> &row) {
                           return std::string(row.param.name);
                         });

// Rows where the check cannot be made: a fail (3) in testlib's statuses and a judge error (1)
// in Kattis's, with its reason, whatever the contestant wrote.
struct FailCase {
  const char *name;
  std::optional<std::vector<std::string>> testlib;  // arguments; "9.out" holds the right answer
  std::optional<std::vector<std::string>> kattis;   // arguments, the right answer on stdin
  std::string reason;                               // the line on standard error
  std::string in = worked, ans = worked_answer;
};

TEST(Check, FailsWhereItCannotJudge) {
  using Arguments = std::vector<std::string>;
  const std::vector<FailCase> cases = {
      {"a jury's answer cut short", Arguments{"9.in", "9.out", "9.ans"},
       Arguments{"--kattis", "9.in", "9.ans", "."},
       "fail: the jury's answer 9.ans: the final maximum is missing", worked, "3\n"},
      {"a jury's answer malformed", Arguments{"9.in", "9.out", "9.ans"},
       Arguments{"--kattis", "9.in", "9.ans", "."},
       "fail: the jury's answer 9.ans: the total '03' has a leading zero", worked, "03\n4"},
      {"an instance the solver refuses", Arguments{"9.in", "9.out"}, std::nullopt,
       "fail: 9.in: n = 0 is out of range: the number of vertices must be 1 to 999999", "0 0 0\n"},
      {"no instance", Arguments{"absent.in", "9.out", "9.ans"},
       Arguments{"--kattis", "absent.in", "9.ans", "."},
       "fail: absent.in: cannot be opened: No such file or directory"},
      {"no jury's answer", Arguments{"9.in", "9.out", "absent.ans"},
       Arguments{"--kattis", "9.in", "absent.ans", "."},
       "fail: absent.ans: cannot be opened: No such file or directory"},
      {"no contestant's answer", Arguments{"9.in", "absent.out", "9.ans"}, std::nullopt,
       "fail: absent.out: cannot be opened: No such file or directory"},
      {"no feedback folder", std::nullopt, Arguments{"--kattis", "9.in", "9.ans", "absent"},
       "absent/judgemessage.txt: cannot be created: No such file or directory"},
  };
  for (const FailCase &c : cases) {
    ScratchDirectory directory;
    directory.write("9.in", c.in);
    directory.write("9.ans", c.ans);
    directory.write("9.out", worked_answer);
    if (c.testlib) {
      const ProcessRun testlib = run_program(CHECKER_PATH, *c.testlib, directory.path());
      EXPECT_EQ(testlib.status, 3) << c.name;
      EXPECT_EQ(testlib.error, c.reason + "\n") << c.name;
    }
    if (!c.kattis) continue;
    const ProcessRun kattis = run_program(CHECKER_PATH, *c.kattis, directory.path(), worked_answer);
    EXPECT_EQ(kattis.status, 1) << c.name;
    EXPECT_EQ(kattis.error, c.reason + "\n") << c.name;
    EXPECT_EQ(directory.read("judgemessage.txt"), "<none>") << c.name;
  }
  // A line end in the jury's file name is written escaped, so that the verdict stays one line.
  ScratchDirectory directory;
  directory.write("9.in", worked);
  directory.write("two\nlines.ans", "3\n");
  directory.write("9.out", worked_answer);
  EXPECT_EQ(run_program(CHECKER_PATH, {"9.in", "9.out", "two\nlines.ans"}, directory.path()).error,
            "fail: the jury's answer two\\nlines.ans: the final maximum is missing\n");
}

// With the jury's answer given the instance is opened and never read, so it is not judged.
TEST(Check, NeverReadsTheInstanceBesideAJurysAnswer) {
  ScratchDirectory directory;
  directory.write("9.in", "not an instance");
  directory.write("9.ans", worked_answer);
  directory.write("9.out", "3 4\n");
  const Verdict verdict = judge(directory / "9.in", directory / "9.out", directory / "9.ans");
  EXPECT_EQ(verdict.outcome, Outcome::accepted);
  EXPECT_EQ(verdict.message, "ok: 3 4");
  const Verdict solved = judge(directory / "9.in", directory / "9.out", std::nullopt);
  EXPECT_EQ(solved.outcome, Outcome::fail) << solved.message;
}

TEST(Check, RefusesACommandLineItCannotFollow) {
  ScratchDirectory directory;
  for (const std::vector<std::string> &arguments :
       {std::vector<std::string>{"9.in"}, {"a", "b", "c", "d"}, {"--kattis", "a", "b"}}) {
    const ProcessRun run = run_program(CHECKER_PATH, arguments, directory.path());
    EXPECT_EQ(run.status, arguments[0] == "--kattis" ? 1 : 3) << arguments.size();
    EXPECT_EQ(run.error.rfind("check: ", 0), 0u) << run.error;
  }
}

}  // namespace
