// The built validator on whole inputs: a table of rules broken once each, the setter's bounds,
// streams without end, memory, both warnings with and without --strict and --allow, the Kattis
// statuses, the report, and the generator's output of every shape, plain and with noise.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/families.h"
#include "tests/support.h"

namespace {

// Runs the validator in a scratch directory with `arguments`, `input` on standard input and,
// when `file` is given, also as that file there.
ProcessRun run_validator(const std::vector<std::string> &arguments, const std::string &input,
                         const std::string &file = "") {
  // Each call makes its own scratch directory, so a file written for one case cannot satisfy
  // another. The input goes to standard input even when a file is written, which lets one helper
  // serve both "-" and a file name.
  ScratchDirectory directory;
  // An empty name means no file is written, so a case that names an input without passing `file`
  // meets a missing file.
  if (!file.empty()) directory.write(file, input);
  return run_program(VALIDATOR_PATH, arguments, directory.path(), input);
}

// Many expectations below are tied to the exact numbers of this instance: n = 3, m = 3, t = 2,
// values 1 to 3, weights 5, 1 and 10, amounts 1 and -4, on seven lines. Changing it moves the
// lines, columns and totals they quote.
const std::string worked = worked_instance();

// One input that must be refused, with the full text of its complaint. The position inside `error`
// counts lines and columns from 1.
struct RefusalCase {
  const char *name;
  std::vector<std::string> options;  // besides "-"
  std::string input;
  std::string error;  // the one line on standard error, after "standard input: "
};

// Runs each case and compares both streams in full. A refusal must exit with 1, leave standard
// output empty and print exactly one line, so a second complaint about the same input fails the
// case too.
void expect_refusals(const std::vector<RefusalCase> &cases) {
  for (const RefusalCase &c : cases) {
    // The case is const, so its options are copied before "-" is added. The "-" selects standard
    // input, which is why every expected message begins with that name.
    std::vector<std::string> arguments = c.options;
    arguments.push_back("-");
    const ProcessRun run = run_validator(arguments, c.input);
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_EQ(run.error, "standard input: " + c.error + "\n") << c.name;
  }
}

TEST(Validate, RefusesEachRuleOfTheForm) {
  expect_refusals({
      {"empty input", {}, "", "line 1, column 1: expected n, found the end of the input"},
      {"ends inside the edges",
       {},
       "3 3 2\n1 2 3\n1 2 5\n",
       "line 4, column 1: edge 2 of 3: expected the first endpoint, found the end of the input"},
      {"no final line end",
       {},
       worked.substr(0, worked.size() - 1),
       "line 7, column 7: operation 2 of 2: expected a line end after the amount, found the end "
       "of the input"},
      {"text after the last line",
       {},
       worked + "x",
       "line 8, column 1: expected the end of the input, found 'x'"},
      {"an empty last line",
       {},
       worked + "\n",
       "line 8, column 1: expected the end of the input, found a line end"},
      {"two spaces", {}, "3  3 2\n", "line 1, column 3: expected m, found a space"},
      {"a tab between numbers",
       {},
       "3\t3 2\n",
       "line 1, column 2: expected a space after n, found a tab"},
      {"a carriage return",
       {},
       "3 3 2\r\n",
       "line 1, column 6: expected a line end after t, found a carriage return (lines end with "
       "\\n alone)"},
      {"values over two lines",
       {},
       "3 3 2\n1 2\n3\n",
       "line 2, column 4: vertex 2 of 3: expected a space after the value, found a line end"},
      {"a fourth number on an edge line",
       {},
       "3 3 2\n1 2 3\n1 2 5 7\n",
       "line 3, column 6: edge 1 of 3: expected a line end after the weight, found a space"},
      {"a letter for a number",
       {},
       "3 3 2\n1 2 3\n1 2 x\n",
       "line 3, column 5: edge 1 of 3: expected the weight, found 'x'"},
      {"a plus sign",
       {},
       "3 3 2\n+1 2 3\n",
       "line 2, column 1: vertex 1 of 3: expected the value, found '+'"},
      {"a byte above 0x7f",
       {},
       "3 3 2\n1 2 \xff\n",
       "line 2, column 5: vertex 3 of 3: expected the value, found byte 0xff"},
      {"a NUL byte",
       {},
       std::string("3 3 2\n1 2 3\n1\0 2 5\n", 17),
       "line 3, column 2: edge 1 of 3: expected a space after the first endpoint, found byte "
       "0x00"},
      {"a minus without digits",
       {},
       "3 3 2\n1 - 3\n",
       "line 2, column 4: vertex 2 of 3: expected a digit after '-' in the value, found a space"},
      {"a leading zero",
       {},
       "3 3 2\n1 2 3\n1 2 007\n",
       "line 3, column 5: edge 1 of 3: weight 007 has a leading zero"},
      {"a leading zero in the header",
       {},
       "03 3 2\n",
       "line 1, column 1: n = 03 has a leading zero"},
      {"minus zero",
       {},
       "3 3 2\n1 -0 3\n",
       "line 2, column 3: vertex 2 of 3: value -0 is not canonical: zero is written 0"},
      {"2^63 wraps",
       {},
       "1 0 1\n9223372036854775808\n",
       "line 2, column 1: vertex 1 of 1: value 9223372036854775808 is outside the signed 64-bit "
       "range -9223372036854775808 to 9223372036854775807"},
      {"a header that wraps to n = 1",
       {},
       "18446744073709551617 0 0\n5\n",
       "line 1, column 1: n = 18446744073709551617 is outside the signed 64-bit range "
       "-9223372036854775808 to 9223372036854775807"},
      {"a number of 50 digits",
       {},
       "1 0 1\n" + std::string(50, '9') + "\n",
       "line 2, column 1: vertex 1 of 1: value " + std::string(40, '9') +
           "... (50 characters) is outside the signed 64-bit range -9223372036854775808 to "
           "9223372036854775807"},
  });
}

// These inputs are well formed up to the fault but break a range or the connectedness of the
// graph. A number is judged before the character after it, so "0x 0 0" is refused for n = 0 and
// not for the 'x'. Connectedness is judged before the operations: edges 1-2, 2-1 and 3-3 on four
// vertices leave the parts {1,2}, {3} and {4}, so the message counts 3 parts and names vertex 3,
// and the later 'x' is not mentioned.
TEST(Validate, RefusesWhatTheSolverCannotTake) {
  expect_refusals({
      {"no vertices", {}, "0 0 0\n", "line 1, column 1: n = 0 is below the minimum 1"},
      {"too many vertices",
       {},
       "1000000 999999 0\n",
       "line 1, column 1: n = 1000000 is above the maximum 999999"},
      {"too few edges",
       {},
       "3 1 0\n",
       "line 1, column 3: m = 1 is below n - 1 = 2: so few edges cannot connect the graph"},
      {"too many edges",
       {},
       "2 1000000 0\n",
       "line 1, column 3: m = 1000000 is above the maximum 999999"},
      {"negative operation count",
       {},
       "1 0 -1\n",
       "line 1, column 5: t = -1 is below the minimum 0"},
      {"endpoint 0",
       {},
       "3 3 2\n1 2 3\n1 0 5\n",
       "line 3, column 3: edge 1 of 3: second endpoint 0 is outside the vertices 1 to 3"},
      {"endpoint n + 1",
       {},
       "3 3 2\n1 2 3\n1 2 5\n4 3 1\n",
       "line 4, column 1: edge 2 of 3: first endpoint 4 is outside the vertices 1 to 3"},
      {"operation vertex n + 1",
       {},
       "3 3 2\n1 2 3\n1 2 5\n2 3 1\n1 3 10\n1 4 1\n",
       "line 6, column 3: operation 1 of 2: vertex y 4 is outside the vertices 1 to 3"},
      {"a number out of range before a bad character",
       {},
       "0x 0 0\n",
       "line 1, column 1: n = 0 is below the minimum 1"},
      {"a vertex out of range before a carriage return",
       {},
       "3 3 1\n1 2 3\n1 2 5\n2 3 1\n1 3 10\n1 4\r 1\n",
       "line 6, column 3: operation 1 of 1: vertex y 4 is outside the vertices 1 to 3"},
      {"a disconnected graph, before a broken operation",
       {},
       "4 3 1\n0 0 0 0\n1 2 1\n2 1 1\n3 3 1\n1 1 x\n",
       "the graph is not connected: its 3 edges leave the 4 vertices in 3 parts; vertex 3 is not "
       "joined to vertex 1"},
  });
}

TEST(Validate, RefusesWhatTheSetterForbids) {
  expect_refusals({
      {"--max-n",
       {"--max-n=2"},
       worked,
       "line 1, column 1: n = 3 is above the maximum 2 given by --max-n"},
      {"--max-m",
       {"--max-m", "2"},
       worked,
       "line 1, column 3: m = 3 is above the maximum 2 given by --max-m"},
      {"--max-t",
       {"--max-t=1"},
       worked,
       "line 1, column 5: t = 2 is above the maximum 1 given by --max-t"},
      {"--vmin",
       {"--vmin=2"},
       worked,
       "line 2, column 1: vertex 1 of 3: value 1 is below the minimum 2 given by --vmin"},
      {"--vmax",
       {"--vmax=2"},
       worked,
       "line 2, column 5: vertex 3 of 3: value 3 is above the maximum 2 given by --vmax"},
      {"--wmin",
       {"--wmin=2"},
       worked,
       "line 4, column 5: edge 2 of 3: weight 1 is below the minimum 2 given by --wmin"},
      {"--wmax",
       {"--wmax=9"},
       worked,
       "line 5, column 5: edge 3 of 3: weight 10 is above the maximum 9 given by --wmax"},
      {"--zmin",
       {"--zmin=-3"},
       worked,
       "line 7, column 5: operation 2 of 2: amount -4 is below the minimum -3 given by --zmin"},
      {"--zmax",
       {"--zmax=0"},
       worked,
       "line 6, column 5: operation 1 of 2: amount 1 is above the maximum 0 given by --zmax"},
      {"--no-self-loops",
       {"--no-self-loops"},
       "2 2 0\n1 2\n1 2 1\n2 2 1\n",
       "line 4, column 3: edge 2 of 2: second endpoint 2 makes a self-loop: --no-self-loops "
       "forbids them"},
      {"--no-parallel-edges",
       {"--no-parallel-edges"},
       "3 4 0\n1 2 3\n1 2 5\n2 3 1\n3 1 4\n2 1 5\n",
       "line 6, column 1: edge 4 of 4 joins vertices 2 and 1, as edge 1 does: "
       "--no-parallel-edges forbids parallel edges"},
      {"a weight above its bound before a letter",
       {"--wmax=9"},
       "3 3 2\n1 2 3\n1 2 10x\n",
       "line 3, column 5: edge 1 of 3: weight 10 is above the maximum 9 given by --wmax"},
      {"a parallel edge before a later broken rule",
       {"--no-parallel-edges"},
       "3 4 0\n1 2 3\n1 2 5\n2 1 5\n2 3 01\n3 1 4\n",
       "line 4, column 1: edge 2 of 4 joins vertices 2 and 1, as edge 1 does: "
       "--no-parallel-edges forbids parallel edges"},
  });
}

// Bounds are inclusive, so values equal to a limit pass and are listed as reached. The figures
// follow from the instance: 3 + 1 + 4 = 8 for the bound; edges 2-3 and 1-2 form the tree 1-2-3 of
// height 2, as the edge of weight 10 would close a cycle; the operations cover 3 vertices and 1
// vertex, a mean of 2.00. The two options that forbid edges have no limit to reach and appear in
// neither list.
TEST(Validate, AcceptsTheBoundsItMeets) {
  const ProcessRun run =
      run_validator({"--max-n=3", "--max-t=5", "--vmin=1", "--vmax=3", "--wmin=0", "--wmax=10",
                     "--zmin=-4", "--zmax=1", "--no-self-loops", "--no-parallel-edges", "9.in"},
                    worked, "9.in");
  EXPECT_EQ(run.status, 0);
  // Success leaves standard error empty; the report belongs to standard output alone.
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(
      run.out,
      "9.in: valid\n"
      "bound: the largest absolute value plus the sum of absolute amounts is 8, at most 2^63 - "
      "1000000007, so no value wraps and the answer is the plain sum of path maxima on the "
      "tree\n"
      "size: n = 3, m = 3, t = 2\n"
      "edges: 0 self-loops, 0 parallel edges\n"
      "tree: height 2, 1 heavy chain\n"
      "per operation: chain segments mean 1.00, largest 1; path vertices mean 2.00, largest "
      "3\n"
      "values: 1 to 3\n"
      "weights: 1 to 10\n"
      "amounts: -4 to 1\n"
      "bounds reached exactly: --max-n = 3, --vmin = 1, --vmax = 3, --wmax = 10, --zmin = "
      "-4, --zmax = 1\n"
      "bounds not reached: --max-t = 5 (the instance goes to 2), --wmin = 0 (the instance "
      "goes to 1)\n");
}

TEST(Validate, NamesItsInputAndRefusesUnusableOnes) {
  // With no arguments the validator reads 9.in from its working directory. Standard input is empty
  // here as well, so the name in the message is what tells the two sources apart.
  EXPECT_EQ(run_validator({}, "", "9.in").error,
            "9.in: line 1, column 1: expected n, found the end of the input\n");
  EXPECT_EQ(run_validator({"mine.in"}, "", "mine.in").error,
            "mine.in: line 1, column 1: expected n, found the end of the input\n");
  // A line end in the name is written escaped, in the report as in a refusal.
  const std::string two_lines = "two\nlines.in";
  EXPECT_EQ(run_validator({two_lines}, "", two_lines).error,
            "two\\nlines.in: line 1, column 1: expected n, found the end of the input\n");
  const std::string report = run_validator({two_lines}, worked, two_lines).out;
  // Only the first line is compared. If the name's line end were written raw, that line would stop
  // after "two" and the comparison would fail.
  EXPECT_EQ(report.substr(0, report.find('\n') + 1), "two\\nlines.in: valid\n");
  // Two kinds of failure are kept apart by status: 2 when the input cannot be opened or read, 3
  // when the command line itself is wrong. Neither may be confused with 1, which says that the
  // input was read and refused.
  const struct {
    const char *name;
    std::vector<std::string> arguments;
    int status;
    std::string error;
  } cases[] = {
      {"no such file",
       {"absent.in"},
       2,
       "absent.in: cannot be opened: No such file or directory\n"},
      {"a directory", {"."}, 2, ".: cannot be read: Is a directory\n"},
      {"two inputs",
       {"a", "b"},
       3,
       "validate: the validator reads one input (see 'validate --help')\n"},
      {"an unknown option",
       {"--loose"},
       3,
       "validate: unknown option '--loose' (see 'validate --help')\n"},
      {"an empty range",
       {"--zmin=3", "--zmax=2"},
       3,
       "validate: --zmin=3 is above --zmax=2 (see 'validate --help')\n"},
      {"a bound that is no number",
       {"--max-n=many"},
       3,
       "validate: option '--max-n' needs a whole number from 1 to 9223372036854775807, not 'many' "
       "(see 'validate --help')\n"},
  };
  for (const auto &c : cases) {
    // A valid instance waits on standard input but no file is written, so a validator that fell
    // back to standard input would report success and fail the case.
    const ProcessRun run = run_validator(c.arguments, worked);
    EXPECT_EQ(run.status, c.status) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_EQ(run.error, c.error) << c.name;
  }
  const ProcessRun help = run_validator({"--help"}, "");
  EXPECT_EQ(help.status, 0);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test: the
  // result is 0 when the text begins that way and npos otherwise. The same form is used throughout
  // the file.
  EXPECT_EQ(help.out.rfind("Usage: validate [OPTION]... [IN]\n", 0), 0u);
}

// Whatever part runs out of memory (the solver's tables or the validator's own), the one line
// names the input, and the status is 4.
TEST(Validate, RefusesAnInstanceTooLargeForItsMemory) {
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer reserves a very large range of addresses for its shadow memory, so a run
  // under these limits would fail for that reason and tell nothing about the validator.
  GTEST_SKIP() << "no address-space limit under AddressSanitizer";
#endif
  // The instance is generated once, outside the loop, so the three runs differ only in the limit
  // they are given.
  const std::string instance = generate("--n=300000 --m=400000 --t=2000 --seed=5");
  // Several limits are tried so that memory can run out at different stages of the work. The
  // status and the form of the message must be the same at each of them.
  for (const long megabytes : {20, 40, 60}) {
    ScratchDirectory directory;
    directory.write("9.in", instance);
    // The shift turns megabytes into bytes: 20 becomes 20971520.
    const ProcessRun run =
        run_program(VALIDATOR_PATH, {}, directory.path(), "", {-1, megabytes << 20});
    EXPECT_EQ(run.status, 4) << megabytes << ": " << run.error;
    // The wording after the name is left open, since it may depend on which allocation failed. The
    // prefix and the single line end are what callers can rely on.
    EXPECT_EQ(run.error.rfind("9.in: ", 0), 0u) << megabytes << ": " << run.error;
    EXPECT_EQ(std::count(run.error.begin(), run.error.end(), '\n'), 1) << run.error;
  }
}

// A pipe hands the input over in pieces, unlike a file, whose size is known at the start.
TEST(Validate, ReadsStandardInputThroughAPipe) {
  // The same options feed the shell pipeline and the direct run below, so both validate the same
  // instance and their reports can be compared byte for byte.
  const std::string options = "--n=100000 --t=100000 --shape=chains";
  // The command goes through a shell, so both program paths stand in single quotes to survive
  // spaces. The adjacent literals are joined at compile time, before the options are added.
  std::FILE *pipe =
      popen(("'" GENERATOR_PATH "' " + options + " | '" VALIDATOR_PATH "' -").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char chunk[4096];
  // Reads until fread returns 0. The chunk has no terminating NUL, so the count must be passed to
  // append. Draining the pipe before closing it also keeps the validator from writing its report
  // to a closed pipe.
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) != 0;)
    out.append(chunk, got);
  // The shell's exit status is that of the last command in the pipeline, so this checks the
  // validator and not the generator.
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_EQ(out, run_validator({"-"}, generate(options)).out);
}

// An endless stream whose first bytes break the form is refused at once: the test ends because
// the validator does, and the writer then stops on its closed pipe.
TEST(Validate, RefusesAnEndlessStreamAtItsFirstBrokenRule) {
  // The rows differ in how soon the fault can be seen. Zero bytes fail at once; "5" is a good n,
  // so the line end at column 2 is the fault; the unbroken run of digits offers no separator at
  // all, so the validator must give up by length, which the message states as over 1048576
  // characters.
  const struct {
    const char *name;
    std::string command;
    std::string error;
  } cases[] = {
      {"zero bytes, as a file", "'" VALIDATOR_PATH "' /dev/zero",
       "/dev/zero: line 1, column 1: expected n, found byte 0x00"},
      {"zero bytes through a pipe", "cat /dev/zero | '" VALIDATOR_PATH "' -",
       "standard input: line 1, column 1: expected n, found byte 0x00"},
      {"a line of one number, again and again", "yes 5 | '" VALIDATOR_PATH "' -",
       "standard input: line 1, column 2: expected a space after n, found a line end"},
      {"one digit run without end", "yes 5 | tr -d '\\n' | '" VALIDATOR_PATH "' -",
       "standard input: line 1, column 1: n = " + std::string(40, '5') +
           "... (over 1048576 characters) is outside the signed 64-bit range "
           "-9223372036854775808 to 9223372036854775807"},
  };
  for (const auto &c : cases) {
    // The redirection binds to the last command of the pipeline, so the validator's complaint and
    // its standard output arrive together. The comparison below therefore also shows that nothing
    // else was printed.
    std::FILE *pipe = popen((c.command + " 2>&1").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) != 0;)
      out.append(chunk, got);
    const int status = pclose(pipe);
    // pclose returns a wait status, not an exit code, so the code has to be extracted. WEXITSTATUS
    // has a meaning only after a normal exit, hence the order of the two tests.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.name;
    EXPECT_EQ(out, c.error + "\n") << c.name;
  }
}

// An input that is valid but draws one warning. The same text is expected in both modes: as a
// warning line in the report, and as the refusal on standard error under --strict.
struct WarningCase {
  const char *name;
  std::string input;
  std::string warning;  // the warning's text, after "warning: "
};

// The wrap rows sit at the limit. In the second, 9223372036854775807 + 1 is already 2^63, a sum
// that a signed 64-bit integer cannot hold but that must be printed correctly. In the third, the
// largest running total below 1000000007 is 1000000006, and 9223372035854775802 + 1000000006 is
// exactly 2^63. In the triangle each edge weighs 1, and the first two are the pair named.
TEST(Validate, WarnsOfFragileAnswersAndRefusesThemWhenStrict) {
  const std::vector<WarningCase> cases = {
      {"equal weights around a triangle", "3 3 1\n0 0 0\n1 2 1\n2 3 1\n1 3 1\n2 3 1\n",
       "the spanning tree is not unique: edge 1 (line 3, vertices 1 and 2) and edge 2 (line 4, "
       "vertices 2 and 3) both weigh 1, and a minimum spanning tree can take either in place of "
       "the other; the answer may depend on how a sort orders equal weights"},
      {"values that reach 2^63", "1 0 1\n9223372036854775807\n1 1 1\n",
       "values may pass the 64-bit limit: the largest absolute value plus the sum of absolute "
       "amounts is 9223372036854775808; with a running total below 1000000007 added, that reaches "
       "2^63 = 9223372036854775808, so the answer may depend on the exact shape of the segment "
       "tree"},
      {"a path maximum that the running total carries past 2^63", "1 0 0\n9223372035854775802\n",
       "values may pass the 64-bit limit: the largest absolute value plus the sum of absolute "
       "amounts is 9223372035854775802; with a running total below 1000000007 added, that reaches "
       "2^63 = 9223372036854775808, so the answer may depend on the exact shape of the segment "
       "tree"},
  };
  for (const WarningCase &c : cases) {
    // Without --strict the input stays valid: status 0, with the count of warnings on the first
    // line and the warning itself directly below it.
    const ProcessRun loose = run_validator({"-"}, c.input);
    EXPECT_EQ(loose.status, 0) << c.name;
    EXPECT_EQ(loose.out.rfind("standard input: valid, 1 warning\nwarning: " + c.warning + "\n", 0),
              0u)
        << c.name << "\n"
        << loose.out;
    // Under --strict the same input is refused like a broken rule: status 1, no report, and the
    // warning's text on standard error without the word "warning".
    const ProcessRun strict = run_validator({"--strict", "-"}, c.input);
    EXPECT_EQ(strict.status, 1) << c.name;
    EXPECT_EQ(strict.out, "") << c.name;
    EXPECT_EQ(strict.error, "standard input: " + c.warning + "\n") << c.name;
  }
}

// Near misses of both warnings. Equal parallel edges join the same two vertices, so the choice
// does not change the tree's shape; a self-loop cannot be in a tree; in the third row both edges
// of weight 1 are taken and both of weight 5 would close a cycle. The last row has extreme weights
// but values of size 5 at most, and weights are no part of the bound.
TEST(Validate, StaysQuietWhereTheAnswerIsFixed) {
  const struct {
    const char *name;
    std::string input;
  } cases[] = {
      {"equal parallel edges are one tree", "2 3 0\n0 0\n1 2 5\n2 1 5\n1 2 5\n"},
      {"a self-loop as light as the tree edge", "2 2 0\n0 0\n1 1 4\n1 2 4\n"},
      {"ties only among edges no tree takes", "3 4 0\n0 0 0\n1 2 1\n2 3 1\n1 3 5\n2 1 5\n"},
      {"a path maximum just short of the limit", "1 0 0\n9223372035854775801\n"},
      {"weights at the 64-bit limits count for nothing",
       "2 2 0\n-5 5\n1 2 -9223372036854775808\n2 1 9223372036854775807\n"},
  };
  for (const auto &c : cases) {
    // --strict turns a warning into status 1, so a false alarm fails on the status as well as on
    // the text.
    const ProcessRun run = run_validator({"--strict", "-"}, c.input);
    EXPECT_EQ(run.status, 0) << c.name << ": " << run.error;
    // "valid" directly followed by the bound line leaves no room for a warning count or a warning
    // line between them.
    EXPECT_EQ(run.out.rfind("standard input: valid\nbound: ", 0), 0u) << c.name << "\n" << run.out;
  }
}

// 2^63 - 1000000007 itself is the largest bound at which no value can wrap.
TEST(Validate, SaysTheBoundAtTheLimitExactly) {
  // Adding the largest running total, 1000000006, gives 9223372036854775807, the last value a
  // signed 64-bit integer holds. One more, 9223372035854775802, is the input that draws the
  // warning in the test of fragile answers.
  const ProcessRun run = run_validator({"-"}, "1 0 0\n9223372035854775801\n");
  EXPECT_EQ(run.status, 0) << run.error;
  EXPECT_NE(run.out.find("\nbound: the largest absolute value plus the sum of absolute amounts is "
                         "9223372035854775801, at most 2^63 - 1000000007, so no value wraps"),
            std::string::npos)
      << run.out;
}

// Both warnings at once: equal weights around a triangle, and a value at the 64-bit limit.
const std::string doubly_fragile = "3 3 0\n9223372036854775807 0 0\n1 2 1\n2 3 1\n1 3 1\n";
// The same triangle of equal weights with all values 0, so the tie is its only warning. It
// separates the effect of allowing the right warning from allowing the other one.
const std::string tied = "3 3 0\n0 0 0\n1 2 1\n2 3 1\n1 3 1\n";

// A command line and input for which only the exit status matters.
struct StatusCase {
  const char *name;
  std::vector<std::string> arguments;
  std::string input;  // on standard input, and as "9.in"
  int status;
};

// The input is supplied both ways, so rows that read standard input and rows that name 9.in can
// share one table. Output is not examined; tests that need the message run the validator again.
void expect_statuses(const std::vector<StatusCase> &cases) {
  for (const StatusCase &c : cases)
    EXPECT_EQ(run_validator(c.arguments, c.input, "9.in").status, c.status) << c.name;
}

// Allowing one warning must leave the other in force, so the doubly fragile input passes only when
// both are named, either in one list or by repeating the option. The last three rows use an
// instance without warnings and still expect 3: a wrong name, an empty name after a trailing
// comma, or --allow without --strict is a usage error whatever the input holds.
TEST(Validate, LetsWarningsThroughOneByOne) {
  expect_statuses({
      {"unique alone", {"--strict", "--allow=unique", "-"}, doubly_fragile, 1},
      {"wrap alone", {"--strict", "--allow=wrap", "-"}, doubly_fragile, 1},
      {"both in one list", {"--strict", "--allow=unique,wrap", "-"}, doubly_fragile, 0},
      {"both, one option each",
       {"--strict", "--allow=wrap", "--allow", "unique", "-"},
       doubly_fragile,
       0},
      {"the one warning drawn", {"--strict", "--allow=unique", "-"}, tied, 0},
      {"another warning than the one drawn", {"--strict", "--allow=wrap", "-"}, tied, 1},
      {"an unknown name", {"--strict", "--allow=unique,ties", "-"}, worked, 3},
      {"an empty name", {"--strict", "--allow=unique,", "-"}, worked, 3},
      {"without --strict", {"--allow=unique", "-"}, worked, 3},
  });
  // The warning that was not allowed is the one reported, which shows that --allow filters by kind
  // and does not merely lower the count.
  EXPECT_EQ(run_validator({"--strict", "--allow=wrap", "-"}, doubly_fragile).error,
            "standard input: the spanning tree is not unique: edge 1 (line 3, vertices 1 and 2) "
            "and edge 2 (line 4, vertices 2 and 3) both weigh 1, and a minimum spanning tree can "
            "take either in place of the other; the answer may depend on how a sort orders equal "
            "weights\n");
  // The complaint quotes only the bad name, not the whole list, and gives the names that are
  // accepted.
  EXPECT_EQ(run_validator({"--strict", "--allow=unique,ties", "-"}, worked).error,
            "validate: --allow takes 'unique' and 'wrap', separated by commas, not 'ties' (see "
            "'validate --help')\n");
}

// Kattis-style judges run an input validator on standard input and read 42 or 43.
TEST(Validate, AnswersAsAKattisInputValidator) {
  // A warning alone keeps 42 and only --strict makes it 43. No file called "flag" is created, so a
  // validator that tried to open its extra arguments would fail to read and give neither verdict.
  expect_statuses({
      {"valid", {"--kattis"}, worked, 42},
      {"a broken rule", {"--kattis"}, worked + "x", 43},
      {"a setter's bound", {"--kattis", "--max-n=2"}, worked, 43},
      {"a warning", {"--kattis"}, doubly_fragile, 42},
      {"a warning, strictly", {"--kattis", "--strict"}, doubly_fragile, 43},
      {"a judge's arguments, taken and ignored", {"--kattis", "9.in", "flag"}, worked, 42},
      {"a judge's arguments beside a broken input", {"--kattis", "flag"}, worked + "x", 43},
  });
}

// A closed standard input is a file that cannot be read, never an empty input, and none of the
// validator's own pipes stands in for it; a closed standard output keeps a Kattis verdict.
TEST(Validate, ClosedStandardStreams) {
  ScratchDirectory directory;
  for (const std::vector<std::string> &arguments :
       {std::vector<std::string>{"-"}, {"--kattis"}, {"--json", "-"}}) {
    const ProcessRun run = run_without_standard_input(VALIDATOR_PATH, arguments, directory.path());
    // Status 2 is expected even with --kattis: an input that could not be read has earned neither
    // 42 nor 43.
    EXPECT_EQ(run.status, 2) << arguments[0];
    EXPECT_EQ(run.error, "standard input: cannot be read: it is closed\n") << arguments[0];
  }
  // A file named is read as ever, standard input closed or not.
  directory.write("9.in", worked);
  // This run shows that the missing standard input matters only when it is the input asked for.
  const ProcessRun named = run_without_standard_input(VALIDATOR_PATH, {"9.in"}, directory.path());
  EXPECT_EQ(named.status, 0) << named.error;
  EXPECT_EQ(named.out.rfind("9.in: valid\n", 0), 0u) << named.out;
  // A Kattis judge takes the verdict from the exit status, so losing the output stream must not
  // change it, with or without --json. Both verdicts are tried, as a failed write could otherwise
  // hide either one.
  for (const std::vector<std::string> &kattis :
       {std::vector<std::string>{"--kattis"}, {"--kattis", "--json"}}) {
    EXPECT_EQ(
        run_program(VALIDATOR_PATH, kattis, directory.path(), worked, {}, Sink::closed).status, 42);
    EXPECT_EQ(run_program(VALIDATOR_PATH, kattis, directory.path(), worked + "x", {}, Sink::closed)
                  .status,
              43);
  }
  // Without --kattis the report is what was asked for, and it cannot be written.
  EXPECT_EQ(run_program(VALIDATOR_PATH, {"-"}, directory.path(), worked, {}, Sink::closed).status,
            2);
}

// The whole object is compared, so the order of members and the final line end are fixed as well.
// Means are written in their shortest form here, 1 and 2, where the plain report prints 1.00 and
// 2.00. The list of bounds holds only the options that were given: the limit 2 for t was met
// exactly, so it is marked as reached.
TEST(Validate, JsonCarriesTheVerdictAndTheSummary) {
  EXPECT_EQ(run_validator({"--json", "--max-t=2", "-"}, worked).out,
            "{\"input\":\"standard input\",\"verdict\":\"valid\",\"warnings\":[],\"bound\":8,"
            "\"may_wrap\":false,\"summary\":{\"n\":3,\"m\":3,\"t\":2,\"self_loops\":0,"
            "\"parallel_edges\":0,\"tree_height\":2,\"heavy_chains\":1,\"segments\":{\"mean\":1,"
            "\"largest\":1},\"path_vertices\":{\"mean\":2,\"largest\":3},\"values\":{\"min\":1,"
            "\"max\":3},\"weights\":{\"min\":1,\"max\":10},\"amounts\":{\"min\":-4,\"max\":1},"
            "\"bounds\":[{\"option\":\"--max-t\",\"limit\":2,\"seen\":2,\"reached\":true}]}}\n");
  // Each warning carries a kind that a program can test, beside the message meant for people.
  const ProcessRun fragile = run_validator({"--json", "-"}, "3 3 0\n0 0 0\n1 2 1\n2 3 1\n1 3 1\n");
  EXPECT_EQ(fragile.status, 0);
  EXPECT_NE(fragile.out.find("\"warnings\":[{\"kind\":\"tree-not-unique\",\"message\":\"the "
                             "spanning tree is not unique: edge 1 "),
            std::string::npos)
      << fragile.out;
  // The two tied edges are also given as numbers, counted from 1 in input order, so a reader need
  // not pick them out of the message.
  EXPECT_NE(fragile.out.find("\"edges\":[1,2]}],"), std::string::npos) << fragile.out;
  // With --strict the warning becomes the error of an invalid verdict, and it stays in the JSON on
  // standard output.
  const ProcessRun strict =
      run_validator({"--json", "--strict", "-"}, "3 3 0\n0 0 0\n1 2 1\n2 3 1\n1 3 1\n");
  EXPECT_EQ(strict.status, 1);
  EXPECT_EQ(strict.out.rfind("{\"input\":\"standard input\",\"verdict\":\"invalid\",\"error\":"
                             "\"standard input: the spanning tree is not unique: edge 1 ",
                             0),
            0u)
      << strict.out;
  // The offending character is a double quote, which has to be escaped inside the JSON string.
  // With --json the refusal goes to standard output and standard error stays empty, unlike the
  // plain mode.
  const ProcessRun invalid = run_validator({"--json", "-"}, "3 3 2\n1 \"2\n");
  EXPECT_EQ(invalid.status, 1);
  EXPECT_EQ(invalid.error, "");
  EXPECT_EQ(invalid.out,
            "{\"input\":\"standard input\",\"verdict\":\"invalid\",\"error\":\"standard input: "
            "line 2, column 3: vertex 2 of 3: expected the value, found '\\\"'\"}\n");
  // A file name may hold any bytes; the JSON stays UTF-8, a stray byte as its code point.
  const ProcessRun named =
      run_validator({"--json", "a\x01\xff\xc3\xa9.in"}, worked, "a\x01\xff\xc3\xa9.in");
  EXPECT_EQ(named.out.rfind("{\"input\":\"a\\u0001\\u00ff\xc3\xa9.in\",\"verdict\":\"valid\"", 0),
            0u)
      << named.out;
}

// The number after `key` in a JSON object, as text.
std::string json_number(const std::string &json, const std::string &key) {
  // Finds the first occurrence of the key at any depth. For a key that occurs in several objects,
  // such as "largest", the caller must first cut the text to start at the right object.
  const std::size_t at = json.find("\"" + key + "\":");
  // A text that is no number makes a comparison fail with a readable value. Where the result goes
  // to std::stoi or std::stod, it throws instead.
  if (at == std::string::npos) return "<missing>";
  // The 3 covers the two quotes and the colon: for "tree_height":2 the key has 11 letters, so the
  // number starts 14 characters after the opening quote.
  const std::size_t start = at + key.size() + 3;
  return json.substr(start, json.find_first_of(",}", start) - start);
}

TEST(Validate, AcceptsTheGeneratorsOutputOfEveryShape) {
  for (const char *shape : shapes) {
    // The option sets cover the ordinary case and the edges: m = n - 1, where the graph is already
    // a tree, with no operations to average over; a single vertex, whose three edges can only be
    // self-loops; and values allowed down to -2^63.
    for (const char *options :
         {"--n=200 --t=50", "--n=60 --m=59 --t=0 --exact-shape", "--n=1 --m=3 --t=3",
          "--n=300 --t=100 --vmin=-9223372036854775808"}) {
      const std::string command = std::string("--shape=") + shape + " " + options;
      // --strict makes any warning fail the status, and --json lets the empty list of warnings be
      // checked by its text.
      const ProcessRun run = run_validator({"--json", "--strict", "-"}, generate(command));
      EXPECT_EQ(run.status, 0) << command << ": " << run.out;
      EXPECT_NE(run.out.find("\"verdict\":\"valid\",\"warnings\":[]"), std::string::npos)
          << command << ": " << run.out;
    }
  }
  // A path laid out exactly: vertex 1 somewhere on it, so the height is the longer side.
  const ProcessRun path =
      run_validator({"--json", "-"}, generate("--shape=path --exact-shape --n=100 --m=99 --t=0"));
  // The path has 99 edges, split between the two sides of vertex 1, so the longer side has at
  // least 50. A height of 99 puts vertex 1 at an end, with a single chain; anywhere else each side
  // ends in its own leaf, which makes two.
  const int height = std::stoi(json_number(path.out, "tree_height"));
  EXPECT_GE(height, 50);
  EXPECT_EQ(json_number(path.out, "heavy_chains"), height == 99 ? "1" : "2");
}

// The tree facts of an instance whose weights are distinct, by a plain walk: Kruskal, depths
// from vertex 1, and each path climbed vertex by vertex. Every chain ends at one leaf.
struct WalkedTree {
  // The height counts edges from vertex 1, while path lengths count vertices. The sum of path
  // lengths and the longest are kept apart so that the caller can derive the mean and the largest
  // from one walk.
  std::int64_t height = 0, leaves = 0, path_vertices = 0, longest_path = 0, t = 0;
};

// An independent reckoning to hold against the validator's report. The text is read strictly in
// order, header, values, edges, operations, so each part must be consumed even where its numbers
// are not needed. It expects a valid, connected instance and checks nothing itself.
WalkedTree walk_tree(const std::string &text) {
  std::istringstream in(text);
  std::int64_t n, m, value;
  WalkedTree walked;
  in >> n >> m >> walked.t;
  for (std::int64_t i = 0; i < n; ++i) in >> value;
  // The weight stands first in the tuple although it comes last in the input, so that plain
  // sorting orders the edges by weight as Kruskal needs. The endpoints break ties, which distinct
  // weights leave without effect.
  std::vector<std::tuple<std::int64_t, int, int>> edges(m);
  for (auto &[w, u, v] : edges) in >> u >> v >> w;
  std::sort(edges.begin(), edges.end());
  // Vertices are numbered from 1, so index 0 is unused. A depth of -1 marks a vertex not yet
  // reached.
  std::vector<int> part(n + 1), depth(n + 1, -1), father(n + 1, 0), children(n + 1, 0);
  std::vector<std::vector<int>> around(n + 1);
  for (int x = 1; x <= n; ++x) part[x] = x;
  // The function calls itself, so it needs a named std::function. Each call points the visited
  // vertices straight at their root, which keeps later searches short.
  const std::function<int(int)> find = [&](int x) {
    return part[x] == x ? x : part[x] = find(part[x]);
  };
  for (const auto &[w, u, v] : edges) {
    // An edge inside one part would close a cycle. This also drops self-loops, whose two ends are
    // trivially in the same part.
    if (find(u) == find(v)) continue;
    part[find(u)] = find(v);
    around[u].push_back(v);
    around[v].push_back(u);
  }
  std::vector<int> queue{1};
  depth[1] = 0;
  // The vector serves as a queue: vertices are appended while `head` moves forward. Indexing is
  // needed here, as appending may reallocate the vector and would invalidate iterators into it.
  for (std::size_t head = 0; head < queue.size(); ++head)
    for (const int y : around[queue[head]])
      if (depth[y] < 0) {
        // The depth is set when a vertex is first seen, so it enters the queue once and the walk
        // does not turn back to its father.
        depth[y] = depth[queue[head]] + 1;
        father[y] = queue[head];
        ++children[queue[head]];
        queue.push_back(y);
      }
  for (int x = 1; x <= n; ++x) {
    walked.height = std::max<std::int64_t>(walked.height, depth[x]);
    // With n = 1 the root has no children and counts as a leaf, which gives the one chain such a
    // tree has.
    walked.leaves += children[x] == 0;
  }
  for (std::int64_t i = 0; i < walked.t; ++i) {
    int x, y;
    in >> x >> y >> value;
    // Counting starts at 1 because a path from a vertex to itself still covers that vertex.
    std::int64_t vertices = 1;
    // Lifts the deeper end to its father until the ends meet, and lifts y when the depths are
    // equal; two different vertices at one depth both lie below their meeting point, so either may
    // move. In the tree 1-2-3 rooted at 1, the operation from 1 to 3 lifts y to 2 and then to 1,
    // which counts 3 vertices.
    for (; x != y; ++vertices) (depth[x] > depth[y] ? x : y) = father[depth[x] > depth[y] ? x : y];
    walked.path_vertices += vertices;
    walked.longest_path = std::max(walked.longest_path, vertices);
  }
  return walked;
}

// A few operations climb on the reading thread; many go in batches to threads of their own.
TEST(Validate, ReportsTheFactsOfTheSolversTree) {
  for (const char *shape : shapes) {
    for (const char *sizes : {"--n=300 --t=80", "--n=3000 --t=20000"}) {
      const std::string options = std::string(sizes) + " --shape=" + shape;
      const std::string instance = generate(options);
      const WalkedTree walked = walk_tree(instance);
      const std::string json = run_validator({"--json", "-"}, instance).out;
      EXPECT_EQ(json_number(json, "tree_height"), std::to_string(walked.height)) << options;
      EXPECT_EQ(json_number(json, "heavy_chains"), std::to_string(walked.leaves)) << options;
      // The object for chain segments comes earlier in the report and has its own "mean" and
      // "largest". Cutting the text here makes the lookups below find those of the path vertices.
      const std::size_t path = json.find("\"path_vertices\":");
      ASSERT_NE(path, std::string::npos) << json;
      EXPECT_EQ(json_number(json.substr(path), "largest"), std::to_string(walked.longest_path))
          << options;
      // The mean is printed to six significant digits.
      const double mean = static_cast<double>(walked.path_vertices) / walked.t;
      // Rounding to six significant digits can shift a value by up to 5 parts in a million, so the
      // tolerance is relative: 5/3 printed as 1.66667 is off by about 0.0000033, within the
      // 0.0000167 allowed.
      EXPECT_NEAR(std::stod(json_number(json.substr(path), "mean")), mean, mean * 1e-5) << options;
    }
  }
}

TEST(Validate, WarnsOnTheGeneratorsTiesAndWideValues) {
  // A graph on 200 vertices needs at least 199 edges, and only five weights are on offer, so many
  // edges must share one.
  const ProcessRun ties =
      run_validator({"--json", "-"}, generate("--n=200 --t=10 --ties --wmin=1 --wmax=5"));
  EXPECT_NE(ties.out.find("\"kind\":\"tree-not-unique\""), std::string::npos) << ties.out;
  for (const Family &family : families) {
    // Families not marked as wrapping are skipped, since this part asks only whether the warning
    // appears where it is due.
    if (!family.wraps) continue;
    const ProcessRun wide = run_validator({"--json", "-"}, generate("--n=30 " + family.options));
    EXPECT_NE(wide.out.find("\"kind\":\"may-wrap\""), std::string::npos) << family.name;
  }
}

// With noise the generator writes the same numbers as without, so the first byte where the two
// differ is the first noise character. Amounts and values stay away from 0, whose '-' the
// noise may add.
TEST(Validate, RefusesNoiseAtItsFirstCharacter) {
  for (const char *shape : shapes) {
    for (int seed = 1; seed <= 6; ++seed) {
      const std::string options = std::string("--n=40 --t=20 --vmin=1 --zmin=1 --shape=") + shape +
                                  " --seed=" + std::to_string(seed);
      // Both texts come from the same options and seed, so --noise is the only source of a
      // difference between them.
      const std::string plain = generate(options), noisy = generate(options + " --noise");
      std::size_t first = 0;
      while (first < plain.size() && plain[first] == noisy[first]) ++first;
      // The scan stops at the end of the plain text if no difference was met before. Noise that
      // only follows it still leaves `first` inside the noisy text; two equal texts would not, and
      // then there is no position to test.
      ASSERT_LT(first, noisy.size()) << options;
      std::size_t line = 1, column = 1;
      for (std::size_t i = 0; i < first; ++i) {
        column = noisy[i] == '\n' ? 1 : column + 1;
        line += noisy[i] == '\n';
      }
      const std::string where = "standard input: line " + std::to_string(line) + ", column " +
                                std::to_string(column) + ": ";
      const ProcessRun run = run_validator({"-"}, noisy);
      EXPECT_EQ(run.status, 1) << options;
      // Only the position is compared, because the rest of the message depends on which noise
      // character was drawn and what was expected there.
      EXPECT_EQ(run.error.rfind(where, 0), 0u) << options << "\n" << run.error;
    }
  }
}

}  // namespace
