// The checker: a table of contestants' answers, each judged in both conventions (testlib's with
// the jury's answer and with the instance solved, and Kattis's), one ctest case per row; then
// the cases where it cannot judge, which must never be a wrong answer.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // The contestant's bytes are shown escaped, so that the verdict is one whole line of UTF-8.
    {"AZeroByte", std::string("3\0\0 4", 5), 2, 43,
     "presentation error: the total '3\\x00\\x00' is not a decimal number"},
    {"AnEscapeSequence", "\x1b[2J3 4", 2, 43,
     "presentation error: the total '\\x1b[2J3' is not a decimal number"},
    {"BytesThatAreNoUtf8", "3 4\xff\xc3", 2, 43,
     "presentation error: the final maximum '4\\xff\\xc3' is not a decimal number"},
    {"Utf8Kept", "3 4\xc3\xa9", 2, 43,
     "presentation error: the final maximum '4\xc3\xa9' is not a decimal number"},
    {"ALongTokenCutBetweenCharacters", std::string(39, '7') + "\xc3\xa9\xc3\xa9 4", 2, 43,
     "presentation error: the total '" + std::string(39, '7') +
         "... (43 characters)' is not a decimal number"},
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
  EXPECT_EQ(verdict.line(), "ok: 3 4");
  const Verdict solved = judge(directory / "9.in", directory / "9.out", std::nullopt);
  EXPECT_EQ(solved.outcome, Outcome::fail) << solved.line();
}

TEST(Check, RefusesACommandLineItCannotFollow) {
  ScratchDirectory directory;
  for (const std::vector<std::string> &arguments : {std::vector<std::string>{"9.in"},
                                                    {"a", "b", "c", "d", "e"},
                                                    {"a", "b", "c", "-appes"},
                                                    {"-", "-"},
                                                    {"a", "-", "-"},
                                                    {"--kattis", "a", "b"},
                                                    {"--kattis", "-", "b", "."}}) {
    const ProcessRun run = run_program(CHECKER_PATH, arguments, directory.path());
    EXPECT_EQ(run.status, arguments[0] == "--kattis" ? 1 : 3) << arguments[1];
    EXPECT_EQ(run.error.rfind("check: ", 0), 0u) << run.error;
  }
  EXPECT_EQ(directory.names(), std::vector<std::string>{});
  // --help and --version that cannot be written are a fail, never a presentation error.
  for (const char *option : {"--help", "--version"})
    EXPECT_EQ(run_program(CHECKER_PATH, {option}, directory.path(), "", {}, Sink::full_disk).status,
              3)
        << option;
}

// Standard input closed is a judge's fault: the contestant's answer cannot be read, and no file
// the checker opens may stand in for it. Here the instance looks like the right answer.
TEST(Check, StandardInputClosed) {
  ScratchDirectory directory;
  directory.write("9.in", worked_answer);
  directory.write("9.ans", worked_answer);
  const std::string closed = "fail: standard input: cannot be read: it is closed\n";
  const ProcessRun testlib =
      run_without_standard_input(CHECKER_PATH, {"9.in", "-", "9.ans"}, directory.path());
  EXPECT_EQ(testlib.status, 3);
  EXPECT_EQ(testlib.error, closed);
  const ProcessRun kattis = run_without_standard_input(
      CHECKER_PATH, {"--kattis", "9.in", "9.ans", "."}, directory.path());
  EXPECT_EQ(kattis.status, 1);
  EXPECT_EQ(kattis.error, closed);
  EXPECT_EQ(directory.read("judgemessage.txt"), "<none>");
  // Files named are judged as ever.
  directory.write("9.out", worked_answer);
  const ProcessRun files =
      run_without_standard_input(CHECKER_PATH, {"9.in", "9.out", "9.ans"}, directory.path());
  EXPECT_EQ(files.status, 0);
  EXPECT_EQ(files.error, "ok: 3 4\n");
}

// Kattis-style judges pass the problem's validator flags after FEEDBACK_DIR.
TEST(Check, TakesAKattisJudgesFurtherArguments) {
  ScratchDirectory directory;
  directory.write("9.in", worked);
  directory.write("9.ans", worked_answer);
  const std::vector<std::string> arguments = {
      "--kattis", "9.in", "9.ans", ".", "case_sensitive", "space_change_sensitive", "-x"};
  EXPECT_EQ(run_program(CHECKER_PATH, arguments, directory.path(), "3 4\n").status, 42);
  EXPECT_EQ(run_program(CHECKER_PATH, arguments, directory.path(), "3 5\n").status, 43);
  EXPECT_EQ(directory.read("judgemessage.txt"),
            "wrong answer: the final maximum is 5, expected 4\n");
}

// testlib's REPORT, plain or in its XML result form, beside the verdict on standard error.
TEST(Check, WritesTestlibsReportFile) {
  struct ReportCase {
    const char *out;
    bool appes;
    int status;
    std::string report;
  };
  const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><result outcome = ";
  const ReportCase cases[] = {
      {"3 4", false, 0, "ok: 3 4\n"},
      {"3 5", false, 1, "wrong answer: the final maximum is 5, expected 4\n"},
      {"3 4", true, 0, xml + "\"accepted\">3 4</result>\n"},
      {"3 5", true, 1, xml + "\"wrong-answer\">the final maximum is 5, expected 4</result>\n"},
      {"<&\">", true, 2,
       xml + "\"presentation-error\">the total '&lt;&amp;&quot;&gt;' is not a decimal "
             "number</result>\n"},
  };
  for (const ReportCase &c : cases) {
    ScratchDirectory directory;
    directory.write("9.in", worked);
    directory.write("9.ans", worked_answer);
    directory.write("9.out", c.out);
    directory.write("report.txt", "an earlier report, longer than the new one\n");
    std::vector<std::string> arguments = {"9.in", "9.out", "9.ans", "report.txt"};
    if (c.appes) arguments.push_back("-appes");
    const ProcessRun run = run_program(CHECKER_PATH, arguments, directory.path());
    EXPECT_EQ(run.status, c.status) << c.out;
    EXPECT_EQ(directory.read("report.txt"), c.report) << c.out;
    EXPECT_EQ(directory.names(),
              (std::vector<std::string>{"9.ans", "9.in", "9.out", "report.txt"}));
  }
  // A jury's answer that is no answer is a fail in the report too.
  ScratchDirectory directory;
  directory.write("9.in", worked);
  directory.write("9.ans", "3");
  directory.write("9.out", "3 4");
  EXPECT_EQ(
      run_program(CHECKER_PATH, {"9.in", "9.out", "9.ans", "r.xml", "-appes"}, directory.path())
          .status,
      3);
  EXPECT_EQ(directory.read("r.xml"),
            xml + "\"fail\">the jury's answer 9.ans: the final maximum is missing</result>\n");
  // A name's byte that is no UTF-8 is escaped, so that the form stays the UTF-8 it declares.
  directory.write("\xff.ans", "3");
  run_program(CHECKER_PATH, {"9.in", "9.out", "\xff.ans", "r.xml", "-appes"}, directory.path());
  EXPECT_EQ(directory.read("r.xml"),
            xml + "\"fail\">the jury's answer \\xff.ans: the final maximum is missing</result>\n");
  // A report that cannot be written leaves the judge without a verdict: a fail.
  directory.write("9.ans", worked_answer);
  const ProcessRun unwritable =
      run_program(CHECKER_PATH, {"9.in", "9.out", "9.ans", "absent/r.txt"}, directory.path());
  EXPECT_EQ(unwritable.status, 3);
  EXPECT_EQ(unwritable.error,
            "ok: 3 4\nabsent/r.txt: cannot be created: No such file or directory\n");
  // Nor may the report take the place of a file judged, even through a link.
  ASSERT_EQ(symlink("9.ans", (directory / "link").c_str()), 0);
  const ProcessRun over_jury =
      run_program(CHECKER_PATH, {"9.in", "9.out", "9.ans", "link"}, directory.path());
  EXPECT_EQ(over_jury.status, 3);
  EXPECT_EQ(over_jury.error,
            "ok: 3 4\nlink: is 9.ans, one of the files judged, and is left as it is\n");
  EXPECT_EQ(directory.read("9.ans"), worked_answer);
  // A FIFO no judge reads is refused at once, never waited on.
  ASSERT_EQ(mkfifo((directory / "fifo").c_str(), 0600), 0);
  const ProcessRun unread =
      run_program(CHECKER_PATH, {"9.in", "9.out", "9.ans", "fifo"}, directory.path());
  EXPECT_EQ(unread.status, 3);
  EXPECT_EQ(unread.error, "ok: 3 4\nfifo: cannot be opened: No such device or address\n");
}

// The instance on standard input is named as every tool names it.
TEST(Check, NamesStandardInputSo) {
  ScratchDirectory directory;
  directory.write("9.out", worked_answer);
  const ProcessRun run = run_program(CHECKER_PATH, {"-", "9.out"}, directory.path(), "0 0 0\n");
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.error,
            "fail: standard input: n = 0 is out of range: the number of vertices must be 1 to "
            "999999\n");
  EXPECT_EQ(run_program(CHECKER_PATH, {"-", "9.out"}, directory.path(), worked).error, "ok: 3 4\n");
}

}  // namespace
