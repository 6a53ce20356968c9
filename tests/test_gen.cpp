// The built generator's command line: the option forms, its refusals, --help and --version, and
// the reason and status of a write error.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support.h"

namespace {

// Runs the generator with `arguments` (split at spaces) in a scratch directory.
ProcessRun run_gen(const std::string &arguments, Sink sink = Sink::file,
                   long file_size_limit = -1) {
  std::vector<std::string> words;
  std::istringstream split(arguments);
  for (std::string word; split >> word;) words.push_back(word);
  ScratchDirectory directory;
  return run_program(GENERATOR_PATH, words, directory.path(), "", {file_size_limit, -1}, sink);
}

// Each row gives the same instance two ways.
TEST(Generator, OptionFormsGiveTheSameBytes) {
  const struct {
    const char *name, *given, *same_as;
  } cases[] = {
      {"value as the next argument", "--n 5", "--n=5"},
      {"every value option as the next argument",
       "--shape path --n 7 --m 9 --t 4 --seed 3 --mix 50 --wmin 1 --wmax 100 --vmin 0 --vmax 9",
       "--shape=path --n=7 --m=9 --t=4 --seed=3 --mix=50 --wmin=1 --wmax=100 --vmin=0 --vmax=9"},
      {"negative values as the next argument",
       "--vmin -5 --vmax 5 --zmin -9223372036854775808 --zmax -1",
       "--vmin=-5 --vmax=5 --zmin=-9223372036854775808 --zmax=-1"},
      {"unambiguous prefixes", "--sha=star --exact --se 4", "--shape=star --exact-shape --seed=4"},
      {"the last value wins", "--n=4 --seed=9 --n=6", "--n=6 --seed=9"},
      {"--exact-shape is --mix=0", "--exact-shape --n=20 --m=40", "--mix=0 --n=20 --m=40"},
      {"flags in any order", "--noise --ties --n=8", "--ties --n=8 --noise"},
      {"'--' ends the options", "--n=5 --", "--n=5"},
  };
  for (const auto &c : cases) {
    const ProcessRun given = run_gen(c.given), expected = run_gen(c.same_as);
    EXPECT_EQ(given.status, 0) << c.name;
    EXPECT_EQ(given.error, "") << c.name;
    EXPECT_EQ(expected.status, 0) << c.name;
    EXPECT_NE(expected.out, "") << c.name;
    EXPECT_EQ(given.out, expected.out) << c.name;
  }
}

// Tests, stress replays and benchmarks name instances by options and seed, so these bytes must
// never change.
TEST(Generator, KnownBytes) {
  const struct {
    const char *arguments, *instance;
  } cases[] = {
      {"--n=4 --m=5 --t=3 --seed=7 --shape=path",
       "4 5 3\n-10 2 -7 0\n2 4 851339598\n3 3 187793120\n2 1 490283931\n1 3 376170153\n"
       "4 2 712175824\n1 1 7\n4 4 -2\n2 3 9\n"},
      {"--n=3 --t=2 --ties --wmin=-2 --wmax=2 --seed=9 --vmin=-9223372036854775808 "
       "--vmax=9223372036854775807",
       "3 3 2\n6272196169245362069 4175854606342125761 374109368314573149\n1 3 1\n3 2 1\n"
       "1 1 1\n1 1 -6\n3 1 -8\n"},
  };
  for (const auto &c : cases) {
    const ProcessRun run = run_gen(c.arguments);
    EXPECT_EQ(run.status, 0) << c.arguments;
    EXPECT_EQ(run.out, c.instance) << c.arguments;
  }
}

TEST(Generator, RefusesCommandLines) {
  const struct {
    const char *arguments, *message;  // the message without " (see 'gen --help')"
  } cases[] = {
      {"--frobnicate", "unknown option '--frobnicate'"},
      {"-n 5", "unknown option '-n'"},
      {"--s=1", "option '--s' is ambiguous"},
      {"--seed=1 --n", "option '--n' needs a value (--n N)"},
      {"--noise=1", "option '--noise' takes no value"},
      {"--n=5 extra", "unexpected argument 'extra': gen takes only options"},
      {"--shape=tree",
       "unknown shape 'tree' (valid shapes: random, path, star, caterpillar, binary, broom, "
       "chains)"},
      {"--n=0", "option '--n' needs a whole number from 1 to 999999, not '0'"},
      {"--n=5x", "option '--n' needs a whole number from 1 to 999999, not '5x'"},
      {"--m=1000000", "option '--m' needs a whole number from 0 to 999999, not '1000000'"},
      {"--t=-1", "option '--t' needs a whole number from 0 to 9223372036854775807, not '-1'"},
      {"--vmin=-9223372036854775809",
       "option '--vmin' needs a whole number from -9223372036854775808 to 9223372036854775807, not "
       "'-9223372036854775809'"},
      {"--mix=101", "option '--mix' needs a whole number from 0 to 100, not '101'"},
      {"--seed=-1", "option '--seed' needs an unsigned 64-bit number, not '-1'"},
      {"--n=5 --m=3", "--m=3 is below n-1 = 4: so few edges cannot connect the graph"},
      {"--vmin=3 --vmax=2", "--vmin=3 is above --vmax=2"},
      {"--zmin=1 --zmax=0", "--zmin=1 is above --zmax=0"},
      {"--wmin=1 --wmax=0", "--wmin=1 is above --wmax=0"},
      {"--n=10 --wmin=1 --wmax=5",
       "--wmin=1 to --wmax=5 holds only 5 weights, but the m = 14 edges need distinct ones; "
       "widen it or pass --ties"},
      {"--exact-shape --mix=5", "--exact-shape contradicts --mix=5"},
      {"--ties --exact-shape --wmin=5 --wmax=5 --n=3",
       "an exact shape with extra edges needs two weight values, but --wmin = --wmax = 5"},
  };
  for (const auto &c : cases) {
    const ProcessRun run = run_gen(c.arguments);
    EXPECT_EQ(run.status, 3) << c.arguments;
    EXPECT_EQ(run.out, "") << c.arguments;
    EXPECT_EQ(run.error, std::string("gen: ") + c.message + " (see 'gen --help')\n") << c.arguments;
  }
}

TEST(Generator, HelpAndVersion) {
  // --help answers even after options that would be refused once read.
  for (const char *arguments : {"--help", "--n=0 --help"}) {
    const ProcessRun help = run_gen(arguments);
    EXPECT_EQ(help.status, 0) << arguments;
    EXPECT_EQ(help.error, "") << arguments;
    EXPECT_EQ(help.out.rfind("Usage: gen [OPTION]... > INSTANCE\n", 0), 0u) << arguments;
    for (const char *part : {"--exact-shape", "--noise", "--version", "chains", "Exit status"})
      EXPECT_NE(help.out.find(part), std::string::npos) << arguments << ": " << part;
  }
  const ProcessRun version = run_gen("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.error, "");
  EXPECT_EQ(version.out, version_text("gen"));
}

TEST(Generator, ReportsWriteErrors) {
  const struct {
    const char *name, *arguments;
    Sink sink;
    long file_size_limit;  // room for the one-line message, not for the instance
    const char *reason;
  } cases[] = {
      // A small instance fails only when standard output is flushed and closed at the end.
      {"full disk, small instance", "--n=1", Sink::full_disk, -1, "No space left on device"},
      {"full disk, instance larger than the buffer", "--n=200000", Sink::full_disk, -1,
       "No space left on device"},
      {"closed standard output", "--n=1", Sink::closed, -1, "Bad file descriptor"},
      {"file-size limit", "--n=1000", Sink::file, 4096, "File too large"},
      {"--help on a full disk", "--help", Sink::full_disk, -1, "No space left on device"},
  };
  for (const auto &c : cases) {
    const ProcessRun run = run_gen(c.arguments, c.sink, c.file_size_limit);
    EXPECT_EQ(run.status, 2) << c.name;
    EXPECT_EQ(run.error, std::string("standard output: cannot be written: ") + c.reason + "\n")
        << c.name;
  }
}

}  // namespace
