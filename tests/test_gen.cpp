// The built generator's command line: the option forms, its refusals, --help and --version, the
// reason and status of a write error; and, through the validator, the edges it may not write and
// the paths its operations take.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support.h"

namespace {

// Stream extraction does the splitting, so a run of spaces counts as one separator and an empty
// string gives no arguments. "--n 5" becomes two arguments and "--n=5" one. Quotes have no effect,
// so a row cannot give an argument that is empty or holds a space.
std::vector<std::string> words(const std::string &arguments) {
  std::vector<std::string> split;
  std::istringstream text(arguments);
  for (std::string word; text >> word;) split.push_back(word);
  return split;
}

// Runs the generator with `arguments` (split at spaces) in a scratch directory.
ProcessRun run_gen(const std::string &arguments, Sink sink = Sink::file,
                   long file_size_limit = -1) {
  // A named local, so it outlives the run_program call in the return statement that is given its
  // path. Every call makes its own directory, and two runs compared with each other do not share
  // one.
  ScratchDirectory directory;
  return run_program(GENERATOR_PATH, words(arguments), directory.path(), "", {file_size_limit, -1},
                     sink);
}

// Runs the validator on `instance`, given on standard input, with `arguments` (split at spaces).
ProcessRun run_validator(const std::string &arguments, const std::string &instance) {
  std::vector<std::string> given = words(arguments);
  // The dash goes after the split arguments, so callers pass flags alone: "--json" becomes
  // "--json" and "-". Without it the validator would not be told to read the instance from
  // standard input.
  given.push_back("-");
  ScratchDirectory directory;
  return run_program(VALIDATOR_PATH, given, directory.path(), instance);
}

// Each row gives the same instance two ways.
TEST(Generator, OptionFormsGiveTheSameBytes) {
  // Neither side of a row is a stored result: both command lines are run and their outputs
  // compared. Most rows give no --seed, so they also need two separate runs without one to draw
  // the same instance.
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
      {"--ops=random is the default", "--ops=random --n=30 --t=40", "--n=30 --t=40"},
      {"prefixes of the forbidding flags", "--no-s --no-p --n=9 --m=30",
       "--no-self-loops --no-parallel-edges --n=9 --m=30"},
  };
  for (const auto &c : cases) {
    const ProcessRun given = run_gen(c.given), expected = run_gen(c.same_as);
    EXPECT_EQ(given.status, 0) << c.name;
    EXPECT_EQ(given.error, "") << c.name;
    EXPECT_EQ(expected.status, 0) << c.name;
    // Two empty outputs would compare equal below, so the expected side must have written
    // something for the comparison to mean anything.
    EXPECT_NE(expected.out, "") << c.name;
    EXPECT_EQ(given.out, expected.out) << c.name;
  }
}

// Tests, stress replays and benchmarks name instances by options and seed, so these bytes must
// never change.
TEST(Generator, KnownBytes) {
  // An instance is the line "n m t", a line of n vertex values, m edge lines and t operation
  // lines; the first row has 4 values, 5 edges and 3 operations. The second row gives no --m and
  // gets 3 edges for 3 vertices. The last row holds the self-loop "3 3" twice despite
  // --no-parallel-edges: that flag leaves repeated self-loops alone.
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
      {"--n=5 --m=8 --t=3 --seed=7 --no-self-loops --no-parallel-edges --ops=long",
       "5 8 3\n5 7 6 4 3\n1 4 573809366\n3 2 380114634\n2 4 646937956\n2 1 35134564\n"
       "5 4 266095462\n5 3 218701194\n5 2 809967280\n5 1 885946717\n5 3 -8\n5 3 9\n5 3 -2\n"},
      {"--n=4 --m=9 --t=2 --seed=2 --no-parallel-edges --ops=point --shape=star",
       "4 9 2\n7 -8 2 -8\n1 4 926640786\n3 2 73637993\n2 4 180142808\n4 3 825410816\n"
       "2 1 354586005\n1 1 748263116\n3 3 465698582\n3 1 281634289\n3 3 598593549\n2 2 -7\n"
       "1 1 -2\n"},
  };
  for (const auto &c : cases) {
    const ProcessRun run = run_gen(c.arguments);
    EXPECT_EQ(run.status, 0) << c.arguments;
    // The whole output is compared, so a change in the order of the random draws can fail here
    // even when the new instance is just as valid.
    EXPECT_EQ(run.out, c.instance) << c.arguments;
  }
}

TEST(Generator, RefusesCommandLines) {
  // Values are checked even when a later one replaces them: "--vmin=low --vmin=1" is refused for
  // "low", although the last value wins among good ones. Limits that depend on several options use
  // the defaults of those not given: --n=10 alone means 14 edges, too many for the 5 distinct
  // weights from 1 to 5. With --n=3 there are 3 edges, one more than a tree needs, so an exact
  // shape with a single weight value is refused.
  const struct {
    const char *arguments, *message;  // the message without " (see 'gen --help')"
  } cases[] = {
      {"--frobnicate", "unknown option '--frobnicate'"},
      {"-n 5", "unknown option '-n'"},
      {"--s=1", "option '--s' is ambiguous; possibilities: '--shape' '--seed'"},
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
      {"--vmin=low --vmin=1",
       "option '--vmin' needs a whole number from -9223372036854775808 to 9223372036854775807, not "
       "'low'"},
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
      {"--ops=sideways",
       "unknown operation placement 'sideways' (valid operation placements: random, long, "
       "point)"},
      {"--n=10 --m=46 --no-self-loops --no-parallel-edges",
       "--m=46 is above n(n-1)/2 = 45, the most edges of a simple graph on 10 vertices"},
      {"--n=1 --m=1 --no-self-loops",
       "--m=1 is above 0: one vertex has no edge but a self-loop, which --no-self-loops forbids"},
  };
  for (const auto &c : cases) {
    const ProcessRun run = run_gen(c.arguments);
    // A refused command line ends in status 3 and a write error in status 2, so a calling script
    // can tell them apart.
    EXPECT_EQ(run.status, 3) << c.arguments;
    // The refusal must come before the first byte of output, or a program reading the pipe would
    // take a partial instance.
    EXPECT_EQ(run.out, "") << c.arguments;
    // Comparing the complete text also proves that one refusal is reported, on one line, with
    // nothing before or after it.
    EXPECT_EQ(run.error, std::string("gen: ") + c.message + " (see 'gen --help')\n") << c.arguments;
  }
}

// The edges a setter's problem forbids, as both the generator and the validator spell them.
struct ForbiddenEdgesCase {
  const char *name;       // the ctest case: letters, digits and '_'
  const char *arguments;  // the generator's, besides the flags and --seed
  const char *flags;
};

// The fixture holds no state; it ties the row type to the test below, which fetches its row with
// GetParam.
class ForbiddenEdges : public testing::TestWithParam<ForbiddenEdgesCase> {};

TEST_P(ForbiddenEdges, AreNeverWritten) {
  const ForbiddenEdgesCase &c = GetParam();
  // The edges are drawn at random, so one seed could miss a forbidden edge by luck; a row passes
  // when all eight seeds do.
  for (int seed = 1; seed <= 8; ++seed) {
    const std::string arguments =
        std::string(c.arguments) + " " + c.flags + " --seed=" + std::to_string(seed);
    const ProcessRun generated = run_gen(arguments);
    // An assertion that ends the test, unlike the one on the verdict: after a failed run there is
    // no instance to judge, and the validator's complaint would hide the generator's own. The
    // row's remaining seeds are skipped; other rows are tests of their own and still run.
    ASSERT_EQ(generated.status, 0) << arguments << ": " << generated.error;
    // The validator gets the same flags as the generator, since the instance itself does not say
    // which edges are forbidden.
    const ProcessRun verdict = run_validator(c.flags, generated.out);
    EXPECT_EQ(verdict.status, 0) << arguments << ": " << verdict.error;
  }
}

// Both flags together cap m at n(n-1)/2: 50 vertices have 1225 pairs, so the complete_graph row
// must use each pair once. One flag alone sets no such cap. Two vertices without self-loops take
// 40 edges, all between 1 and 2; six vertices without parallel edges have 15 pairs, so at least 25
// of their 40 edges are self-loops.
const char simple[] = "--no-self-loops --no-parallel-edges";

// n = 50, m = 60 is the size at which most seeds used to draw a self-loop or a parallel edge;
// near n(n-1)/2 the free pairs run short and are drawn from a list instead.
INSTANTIATE_TEST_SUITE_P(
    Generator, ForbiddenEdges,
    testing::Values(
        ForbiddenEdgesCase{"simple_random", "--n=50 --m=60 --shape=random", simple},
        ForbiddenEdgesCase{"simple_path", "--n=50 --m=60 --shape=path", simple},
        ForbiddenEdgesCase{"simple_star", "--n=50 --m=60 --shape=star", simple},
        ForbiddenEdgesCase{"simple_caterpillar", "--n=50 --m=60 --shape=caterpillar", simple},
        ForbiddenEdgesCase{"simple_binary", "--n=50 --m=60 --shape=binary", simple},
        ForbiddenEdgesCase{"simple_broom", "--n=50 --m=60 --shape=broom", simple},
        ForbiddenEdgesCase{"simple_chains", "--n=50 --m=60 --shape=chains", simple},
        ForbiddenEdgesCase{"complete_graph", "--n=50 --m=1225", simple},
        ForbiddenEdgesCase{"nearly_complete_with_ties", "--n=50 --m=1100 --ties", simple},
        ForbiddenEdgesCase{"every_extra_edge_mixed", "--n=200 --m=5000 --mix=100", simple},
        ForbiddenEdgesCase{"large_and_sparse", "--n=20000 --m=60000 --shape=chains", simple},
        ForbiddenEdgesCase{"long_operations", "--n=300 --m=900 --ops=long", simple},
        ForbiddenEdgesCase{"two_vertices_default_m", "--n=2", simple},
        ForbiddenEdgesCase{"one_vertex_default_m", "--n=1", simple},
        ForbiddenEdgesCase{"self_loops_alone_on_two_vertices", "--n=2 --m=40", "--no-self-loops"},
        ForbiddenEdgesCase{"one_vertex_without_self_loops", "--n=1", "--no-self-loops"},
        ForbiddenEdgesCase{"parallel_edges_alone_past_every_pair", "--n=6 --m=40",
                           "--no-parallel-edges"}),
    [](const testing::TestParamInfo<ForbiddenEdgesCase> &row) { return row.param.name; });

// The validator's mean of chain segments per operation for the generator's `arguments`.
double mean_segments(const std::string &arguments) {
  const ProcessRun verdict = run_validator("--json", generate(arguments));
  // The report is searched as text, not parsed as JSON, so this must match the validator's output
  // byte for byte; a space after a colon there would break it.
  const std::string key = "\"segments\":{\"mean\":";
  const std::size_t at = verdict.out.find(key);
  // EXPECT_NE rather than ASSERT_NE, because a fatal assertion returns without a value and this
  // function returns a double. The test has then failed already, and the 0 below merely avoids a
  // pointer built from npos.
  EXPECT_NE(at, std::string::npos) << arguments << ": " << verdict.out << verdict.error;
  // strtod stops at the first character that cannot belong to the number, so the rest of the
  // report needs no trimming.
  return at == std::string::npos ? 0 : std::strtod(verdict.out.c_str() + at + key.size(), nullptr);
}

class LongOperations : public testing::TestWithParam<const char *> {};

TEST_P(LongOperations, CrossMoreChainsThanRandomOnes) {
  const std::string shape =
      std::string("--n=2000 --t=500 --exact-shape --seed=3 --shape=") + GetParam();
  const double random = mean_segments(shape + " --ops=random"),
               far = mean_segments(shape + " --ops=long");
  EXPECT_GT(far, random) << shape;
}

// Not the star: every path between two of its leaves crosses the same three chains.
INSTANTIATE_TEST_SUITE_P(Generator, LongOperations,
                         testing::Values("random", "path", "caterpillar", "binary", "broom",
                                         "chains"));

TEST(Generator, PointOperationsJoinAVertexToItself) {
  const std::string instance = generate("--n=30 --t=200 --ops=point --shape=chains");
  std::istringstream text(instance);
  std::int64_t vertices, edges, operations;
  text >> vertices >> edges >> operations;
  std::string line;
  // Extraction stopped before the header's line end, so the first getline takes that empty
  // remainder, the second the vertex values and the others one edge each: 2 + edges calls in all.
  for (std::int64_t skip = 0; skip < 2 + edges; ++skip) std::getline(text, line);
  std::int64_t x, y, z, read = 0;
  // The loop ends at the end of the text or at the first token that is not a number. The final
  // count against the header's therefore catches missing, surplus and malformed operations.
  while (text >> x >> y >> z) {
    EXPECT_EQ(x, y) << "operation " << read + 1;
    // Equal endpoints alone would also pass for a vertex that does not exist, such as 0 0, so the
    // range is checked too.
    EXPECT_TRUE(x >= 1 && x <= vertices) << "operation " << read + 1;
    ++read;
  }
  EXPECT_EQ(read, operations);
}

TEST(Generator, HelpAndVersion) {
  // --help answers even after options that would be refused once read.
  for (const char *arguments : {"--help", "--n=0 --help"}) {
    const ProcessRun help = run_gen(arguments);
    EXPECT_EQ(help.status, 0) << arguments;
    EXPECT_EQ(help.error, "") << arguments;
    // With a start position of 0, rfind can match only at the very beginning, so this tests for a
    // prefix without searching the whole text.
    EXPECT_EQ(help.out.rfind("Usage: gen [OPTION]... > INSTANCE\n", 0), 0u) << arguments;
    for (const char *part : {"--exact-shape", "--noise", "--no-self-loops", "--no-parallel-edges",
                             "--ops=O", "--version", "chains", "Exit status"})
      EXPECT_NE(help.out.find(part), std::string::npos) << arguments << ": " << part;
  }
  const ProcessRun version = run_gen("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.error, "");
  EXPECT_EQ(version.out, version_text("gen"));
}

TEST(Generator, ReportsWriteErrors) {
  // The reasons are the C library's texts for the system's error codes, so these rows depend on
  // its wording. In the file-size row, 1000 vertices need at least 999 edge lines of 6 bytes or
  // more, 5994 bytes, which cannot fit in 4096.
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
    // The line names standard output rather than "gen" and has no pointer to --help, since the
    // command line was not at fault. Comparing it whole shows that a failure is reported once,
    // even if several writes fail before the program ends.
    EXPECT_EQ(run.error, std::string("standard output: cannot be written: ") + c.reason + "\n")
        << c.name;
  }
}

}  // namespace
