// `testset run` over a small test set that `testset build` made: each planted wrong solution gets
// its verdict in both conventions, the reference gets all OK, --expect sets the exit status,
// leftover processes are ended and the test set is never changed; and the word splitting of
// commands.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/runner_set.h"
#include "tests/support.h"
#include "tools/common/words.h"

namespace {

const std::string built = PLANTED_DIR;

// One test set for the whole suite, built by `testset build` into `tests` under the folder.
class TestSet : public BuiltTestSet {
 protected:
  static void SetUpTestSuite() {
    build_set(
        "gen --n=50 --t=50 --seed=1\n"
        "gen --n=1 --t=3 --seed=2\n"                                          // every x = y
        "gen --n=40 --t=40 --vmin=-5000000000 --vmax=-4000000000 --seed=3\n"  // the floor
        "gen --n=40 --t=40 --vmin=0 --vmax=2000000000 --zmin=0 --zmax=1000000\n"
        "gen --n=50000 --m=50000 --t=10 --shape=path --exact-shape --seed=5\n");
  }
};

// `testset run` with the usual options here: the long path fails only a solution with large
// frames.
ProcessRun run_solution(const std::vector<std::string> &options,
                        const std::vector<std::string> &command, const std::string &tests) {
  std::vector<std::string> limited = {"--time-limit=0.5", "--memory-limit=128", "--stack-limit=8"};
  limited.insert(limited.end(), options.begin(), options.end());
  return run_on(limited, command, tests);
}

struct Planted {
  const char *solution;
  const char *verdict;  // the one it must get on at least one test ("ok": on all)
};

void PrintTo(const Planted &planted, std::ostream *out) { *out << planted.solution; }

class PlantedVerdict : public TestSet,
                       public ::testing::WithParamInterface<std::tuple<Planted, bool>> {};

TEST_P(PlantedVerdict, IsCaught) {
  const auto [planted, stdio] = GetParam();
  std::vector<std::string> command = {built + "/planted_" + planted.solution};
  if (stdio) command.push_back("--stdio");
  const std::vector<std::string> mode =
      stdio ? std::vector<std::string>{"--stdio"} : std::vector<std::string>{};
  std::vector<std::string> options = mode;
  options.push_back(std::string("--expect=") + planted.verdict);
  const ProcessRun run = run_solution(options, command, tests());
  EXPECT_EQ(run.status, 0) << run.out << run.error;
  // Without --expect only a solution that passes everything gets 0.
  const ProcessRun plain = run_solution(mode, command, tests());
  EXPECT_EQ(plain.status, std::string(planted.verdict) == "ok" ? 0 : 1) << plain.out;
}

INSTANTIATE_TEST_SUITE_P(
    Runner, PlantedVerdict,
    ::testing::Combine(::testing::Values(Planted{"correct", "ok"}, Planted{"no_floor", "wa"},
                                         Planted{"32_bit", "wa"}, Planted{"deep_frames", "re"},
                                         Planted{"loop", "tle"}, Planted{"hoard", "mle"},
                                         Planted{"flood", "ole"}),
                       ::testing::Bool()),
    [](const auto &named) {
      return std::string(std::get<0>(named.param).solution) +
             (std::get<1>(named.param) ? "_stdio" : "_files");
    });

// --expect holds or not, whatever the other tests get.
TEST_F(TestSet, ExpectSetsTheExitStatus) {
  const struct {
    const char *solution, *expect;
    int status;
  } rows[] = {{"correct", "wa", 1}, {"no_floor", "ok", 1}, {"no_floor", "tle", 1},
              {"loop", "ok", 1},    {"loop", "tle", 0},    {"hoard", "re", 1}};
  for (const auto &row : rows)
    EXPECT_EQ(run_solution({std::string("--expect=") + row.expect},
                           {built + "/planted_" + row.solution}, tests())
                  .status,
              row.status)
        << row.solution << " --expect=" << row.expect;
}

TEST_F(TestSet, JsonHoldsEveryTestAndTheCounts) {
  const ProcessRun run =
      run_solution({"--json", "--jobs=2"}, {built + "/planted_no_floor"}, tests());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out.find("{\"tests\":[{\"name\":\"01\",\"verdict\":\"OK\""), 0u) << run.out;
  EXPECT_NE(run.out.find("{\"name\":\"03\",\"verdict\":\"WA\""), std::string::npos);
  EXPECT_NE(run.out.find("\"counts\":{\"OK\":4,\"WA\":1,"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"expected\":null,\"held\":false}"), std::string::npos);
  EXPECT_NE(run.out.find("\"limits\":{\"time_seconds\":0.5,\"wall_seconds\":1.5,"
                         "\"memory_megabytes\":128,\"stack_megabytes\":8,\"output_megabytes\":64},"
                         "\"stdio\":false"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.error.find("03: WA"), std::string::npos) << run.error;
}

// A process left behind, in the run's group or out of it, is gone once the run has ended.
TEST_F(TestSet, LeavesNoProcessBehind) {
  for (const char *how : {"group", "session", "orphan"}) {
    ScratchDirectory records;
    const std::string record = records / "pids";
    const ProcessRun run =
        run_solution({"--expect=ok"}, {built + "/planted_sleeper", how, record}, tests());
    EXPECT_EQ(run.status, 0) << how << ": " << run.out << run.error;
    std::ifstream pids(record);
    int count = 0;
    for (int pid; pids >> pid; ++count) {
      std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
      std::string state;
      std::getline(stat, state);
      EXPECT_TRUE(state.empty() || state.compare(state.rfind(')'), 3, ") Z") == 0)
          << how << ": process " << pid << " is still there: " << state;
    }
    EXPECT_EQ(count, 5) << how;  // one per test
  }
}

// Whatever the command does in its folder, the test set keeps its files and bytes, the
// builder's records among them.
TEST_F(TestSet, TheTestSetIsNeverChanged) {
  auto snapshot = [&] {
    std::map<std::string, std::string> all;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(tests())) {
      if (entry.is_directory()) {
        all[entry.path()] = "<folder>";
        continue;
      }
      std::ifstream file(entry.path(), std::ios::binary);
      all[entry.path()] = std::string(std::istreambuf_iterator<char>(file), {});
    }
    return all;
  };
  const auto before = snapshot();
  const ProcessRun run = run_solution(
      {}, {"/bin/sh", "-c", "rm -f 9.in; echo 1 > 9.out; echo 2 > ../9.in; touch ../../leak"},
      tests());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("5 tests: 5 PE"), std::string::npos) << run.out;
  EXPECT_EQ(snapshot(), before);
}

// A relative program is found from where the runner was started, not from the run's folder.
TEST_F(TestSet, FindsARelativeProgramFromTheWorkingDirectory) {
  const ProcessRun run =
      run_program(TESTSET_PATH, {"run", tests(), "--", "./planted_correct"}, built);
  EXPECT_EQ(run.status, 0) << run.out << run.error;
}

TEST_F(TestSet, RefusesWhatItCannotRun) {
  ScratchDirectory empty, broken;
  broken.write("tests.json", "{\"tests\":[{\"name\":\"01\"}]}");
  const struct {
    std::vector<std::string> arguments;
    int status;
    const char *message;
  } rows[] = {
      {{tests(), "--", "/no/such/program"}, 2, "/no/such/program: is not a program"},
      {{tests(), "--", "no-such-program-on-path"}, 2, "is not a program found on PATH"},
      {{"--time-limit=0", tests(), "--", "/bin/true"}, 3, "a number of seconds above 0"},
      {{"--time-limit=inf", tests(), "--", "/bin/true"}, 3, "a number of seconds"},
      {{"--memory-limit=0", tests(), "--", "/bin/true"}, 3, "from 1 to"},
      {{"--expect=slow", tests(), "--", "/bin/true"}, 3, "one of ok, wa"},
      {{tests()}, 3, "usage: testset run [OPTION]... DIR -- COMMAND..."},
      {{empty.path(), "--", "/bin/true"}, 2, "tests.json: cannot be"},
      {{broken.path(), "--", "/bin/true"}, 2, "tests.json: cannot be read as a manifest"},
  };
  for (const auto &row : rows) {
    std::vector<std::string> arguments = {"run"};
    arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
    const ProcessRun run = run_program(TESTSET_PATH, arguments, "/");
    EXPECT_EQ(run.status, row.status) << row.message;
    EXPECT_NE(run.error.find(row.message), std::string::npos) << run.error;
  }
}

TEST(Words, SplitAsAShellWould) {
  const struct {
    const char *text;
    std::vector<std::string> words;
  } rows[] = {
      {"a b", {"a", "b"}},
      {"  ./sol  --stdio\t-x\n", {"./sol", "--stdio", "-x"}},
      {"'a b' c", {"a b", "c"}},
      {"\"a \\\"b\\\" \\\\ \\n\"", {"a \"b\" \\ \\n"}},
      {"a\\ b", {"a b"}},
      {"'' x", {"", "x"}},
      {"pre'mid'\"end\"", {"premidend"}},
      {"'$HOME' \"$HOME\" *", {"$HOME", "$HOME", "*"}},
      {"\"line\\\nend\"", {"lineend"}},
      {"", {}},
  };
  for (const auto &row : rows) EXPECT_EQ(split_words(row.text), row.words) << row.text;
}

TEST(Words, RefuseUnbalancedQuotes) {
  const struct {
    const char *text, *message;
  } rows[] = {{"a 'b", "the single quote at character 3 is never closed"},
              {"\"a\\\"", "the double quote at character 1 is never closed"},
              {"a\\", "the text ends in a lone backslash"}};
  for (const auto &row : rows) {
    try {
      split_words(row.text);
      ADD_FAILURE() << row.text << " was split";
    } catch (const std::invalid_argument &error) {
      EXPECT_EQ(std::string(error.what()), row.message);
    }
  }
}

}  // namespace
