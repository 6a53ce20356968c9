// The built solver on whole instances: the bytes of "9.out", the exit status and the message.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/reference.h"
#include "tests/support.h"
#include "tests/table.h"

namespace {

struct EndToEndCase {
  const char *name;
  std::string input;
  std::string answer;  // the whole of "9.out"; empty for a refusal
  int status;
  std::string error;  // the whole of standard error
};

// GoogleTest finds this by argument-dependent lookup, so a failure prints the row's name and not
// its raw bytes.
void PrintTo(const EndToEndCase &c, std::ostream *os) { *os << c.name; }

// EXPECT and not ASSERT, so a wrong status still lets the answer and the message be compared,
// which usually tell why.
void expect_run(const EndToEndCase &c, const SolverRun &run) {
  EXPECT_EQ(run.status, c.status) << c.name;
  EXPECT_EQ(run.answer, c.answer) << c.name;
  EXPECT_EQ(run.error, c.error) << c.name;
}

// Must stay above the tables: they copy it during initialization, which follows the order of
// definition within a source file.
const std::string worked = worked_instance();

class Solves : public testing::TestWithParam<EndToEndCase> {};

TEST_P(Solves, ThisInstance) { expect_run(GetParam(), run_solver(GetParam().input)); }

// The answer's first line is the total of the path maxima, one per operation, and the second is
// the largest final value. In "x = y", -3 + 4 gives 1 while vertex 1 keeps 5, hence 1 and 5. The
// sentinel bounds only the path maxima: with -5000000000 the total is -147483633, yet the second
// line shows the real value. In "total wraps", twice 2^63 - 1 is 2^64 - 2, which wraps to -2. The
// literal is split after \xff because a hex escape would swallow the digit 1 that follows.
const EndToEndCase answers[] = {
    {"worked instance", worked, worked_answer, 0, ""},
    {"on one line, odd separators, trailing text",
     "3,3;2|1 2 3\r\n1a2b5 2?3!1\xff"
     "1 3 10 1 3 1 2 2 -4 trailing 77 --",
     "3\n4", 0, ""},
    {"no operations", "2 1 0 5 -3 1 2 1", "0\n5", 0, ""},
    {"x = y changes one vertex", "2 1 1 5 -3 1 2 1 2 2 4", "1\n5", 0, ""},
    {"negative total", "1 0 1 -10 1 1 5", "-5\n-5", 0, ""},
    {"partial range below the sentinel", "2 1 1 -5000000000 -6000000000 1 2 1 1 1 0",
     "-147483633\n-5000000000", 0, ""},
    {"whole range below the sentinel", "1 0 1 -5000000000 1 1 0", "-147483633\n-5000000000", 0, ""},
    {"value wraps past the top", "1 0 1 9223372036854775807 1 1 1",
     "-147483633\n-9223372036854775808", 0, ""},
    {"total wraps", "1 0 2 9223372036854775807 1 1 0 1 1 0", "-2\n9223372036854775807", 0, ""},
};
INSTANTIATE_TEST_SUITE_P(Answers, Solves, testing::ValuesIn(answers), RowName());

// Numbers come in the order n, m, t, values, edges, operations, and the message names the first
// one missing or out of range. "2 1000000 0" ends after its header yet is refused for m, so the
// limits are checked before the values are read. A lone "-" is no number, so "values cut" stops at
// vertex 2. "disconnected" has 3 edges for 4 vertices, enough for the count check, but one repeats
// 1-2, leaving the parts {1, 2} and {3, 4}.
const EndToEndCase broken_inputs[] = {
    {"empty file", "", "", 1, "9.in: the input ends before the header number n\n"},
    {"header cut", "3 3", "", 1, "9.in: the input ends before the header number t\n"},
    {"values cut", "3 2 0 1 -", "", 1, "9.in: the input ends before the value of vertex 2 of 3\n"},
    {"edges cut", "3 2 0 1 2 3 1 2 5 2 3", "", 1, "9.in: the input ends inside edge 2 of 2\n"},
    {"operations cut", worked.substr(0, worked.size() - 3), "", 1,
     "9.in: the input ends inside operation 2 of 2\n"},
    {"no vertices", "0 0 0", "", 1,
     "9.in: n = 0 is out of range: the number of vertices must be 1 to 999999\n"},
    {"too many vertices", "1000000 999999 0", "", 1,
     "9.in: n = 1000000 is out of range: the number of vertices must be 1 to 999999\n"},
    {"too few edges", "4 2 0", "", 1,
     "9.in: m = 2 is below n - 1 = 3: so few edges cannot connect the graph\n"},
    {"too many edges", "2 1000000 0", "", 1,
     "9.in: m = 1000000 is above the limit of 999999 edges\n"},
    {"negative operation count", "1 0 -1 5", "", 1,
     "9.in: t = -1 is negative: the number of operations must be 0 or more\n"},
    {"endpoint 0", "2 1 0 1 1 0 2 1", "", 1,
     "9.in: edge 1 of 1 names vertex 0, outside the vertices 1 to 2\n"},
    {"endpoint n + 1", "2 2 0 1 1 1 2 1 2 3 1", "", 1,
     "9.in: edge 2 of 2 names vertex 3, outside the vertices 1 to 2\n"},
    {"disconnected", "4 3 0 0 0 0 0 1 2 1 3 4 1 1 2 5", "", 1,
     "9.in: the graph is not connected: its 3 edges leave the 4 vertices in 2 parts\n"},
    {"operation vertex 0", "2 1 1 0 0 1 2 1 1 0 5", "", 1,
     "9.in: operation 1 of 1 names vertex 0, outside the vertices 1 to 2\n"},
    {"operation vertex n + 1", "2 1 2 0 0 1 2 1 1 2 5 3 1 5", "", 1,
     "9.in: operation 2 of 2 names vertex 3, outside the vertices 1 to 2\n"},
};
INSTANTIATE_TEST_SUITE_P(BrokenInputs, Solves, testing::ValuesIn(broken_inputs), RowName());

TEST(EndToEnd, RefusesUnusableFiles) {
  // An input that cannot be opened creates no answer file.
  expect_run({"no 9.in", "", "<none>", 2, "9.in: cannot be opened: No such file or directory\n"},
             run_solver(std::nullopt));
  // Opening a directory for reading succeeds and only the read fails, so the message differs from
  // that of a missing file, and 9.out is already there, empty.
  expect_run({"9.in is a directory", "", "", 2, "9.in: cannot be read: Is a directory\n"},
             run_solver(std::nullopt,
                        [](const std::string &dir) { mkdir((dir + "/9.in").c_str(), 0755); }));
  expect_run(
      {"9.out is a directory", "", "<none>", 2, "9.out: cannot be created: Is a directory\n"},
      run_solver(worked, [](const std::string &dir) { mkdir((dir + "/9.out").c_str(), 0755); }));
  // Opening /dev/full works but writing to it fails with "No space left on device", so this
  // reaches the write error and not the creation error above.
  expect_run({"9.out on a full disk", "", "<none>", 2,
              "9.out: cannot be written: No space left on device\n"},
             run_solver(worked, [](const std::string &dir) {
               // ASSERT returns from the lambda only: a failed symlink is recorded, but the solver
               // still runs.
               ASSERT_EQ(symlink("/dev/full", (dir + "/9.out").c_str()), 0);
             }));
  // Past a file-size limit the answer cannot be written whole, and no part of it stays behind.
  expect_run(
      {"9.out over a file-size limit", "", "", 2, "9.out: cannot be written: File too large\n"},
      run_solver(worked, {}, true));
  // A stale answer from an earlier run must not survive a refusal.
  expect_run({"stale 9.out", "", "", 2, "9.in: cannot be opened: No such file or directory\n"},
             run_solver(std::nullopt, [](const std::string &dir) {
               // The input is missing as in the first case, but here 9.out exists beforehand, so
               // it must end up empty and not absent.
               FILE *stale = fopen((dir + "/9.out").c_str(), "w");
               fputs("3\n4", stale);
               fclose(stale);
             }));
}

// The largest trees the tables hold, as deep and as wide as a tree gets, with the default stack.
TEST(EndToEnd, LargestPathAndStar) {
  for (const char *shape : {"path", "star"}) {
    // A tree on 999999 vertices has 999998 edges, so m = 999999 leaves one edge outside it. Both
    // counts sit exactly at the limits that the refusals above name, and only 30 operations keep
    // the brute force affordable.
    std::string instance =
        generate(std::string("--exact-shape --n=999999 --m=999999 --t=30 --shape=") + shape);
    SolverRun run = run_solver(instance);
    EXPECT_EQ(run.status, 0) << shape;
    EXPECT_EQ(run.error, "") << shape;
    EXPECT_EQ(run.answer, brute_force_answer(instance)) << shape;
  }
}

}  // namespace
