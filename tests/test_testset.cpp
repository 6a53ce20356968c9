// The built test-set builder in scratch folders: a plan with every kind of line in each layout,
// checked by sha256sum -c; bad plans and command lines; incremental rebuilds; a build that
// fails part way and one stopped by SIGTERM, then built again; verify catching each kind of
// corruption; and the per-test commands run through GNU parallel.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/support.h"
#include "tests/testset_workshop.h"
#include "tools/common/json_bytes.h"
#include "tools/common/sha256.h"

namespace {

struct LayoutCase {
  const char *layout;
  std::vector<std::string> inputs, answers;  // per test, relative to the test set
  std::vector<std::string> skeleton;         // the other files besides the manifest
};

class EveryLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(EveryLayout, BuildsEveryKindOfLine) {
  const LayoutCase &c = GetParam();
  const Workshop shop(every_kind);
  const ProcessRun run =
      shop.run({"build", std::string("--layout=") + c.layout, "plan.txt", "out"});
  ASSERT_EQ(run.status, 0) << run.error;
  const std::string root = shop.directory / "out";
  expect_sums_check(root, 5);

  std::map<std::string, std::string> files = files_below(root);
  std::vector<std::string> expected = c.skeleton;
  expected.insert(expected.end(), {"SHA256SUMS", "tests.json"});
  expected.insert(expected.end(), c.inputs.begin(), c.inputs.end());
  expected.insert(expected.end(), c.answers.begin(), c.answers.end());
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> names;
  for (const auto &[name, bytes] : files) names.push_back(name);
  EXPECT_EQ(names, expected);

  const Json document = manifest(root);
  EXPECT_EQ(document.at("version").get<std::string>(), PROJECT_VERSION);
  EXPECT_EQ(document.at("layout").get<std::string>(), c.layout);
  const Json &tests = document.at("tests");
  ASSERT_EQ(tests.size(), 5u);
  const int lines[] = {2, 4, 5, 6, 7};
  const bool samples[] = {true, true, false, false, true};
  const char *sources[] = {"file 'hand made/worked.in'", "gen --n=5 --t=3 --seed=2",
                           "gen --n=40 --ties --seed=5", "gen --shape=chains --n 300 --t 300",
                           "file 'hand made/worked.in'"};
  for (std::size_t i = 0; i < tests.size(); ++i) {
    const Json &test = tests[i];
    EXPECT_EQ(test.at("name").get<std::string>(), "0" + std::to_string(i + 1));
    EXPECT_EQ(test.at("input").get<std::string>(), c.inputs[i]);
    EXPECT_EQ(test.at("answer").get<std::string>(), c.answers[i]);
    EXPECT_EQ(test.at("plan_line").get<std::int64_t>(), lines[i]);
    EXPECT_EQ(test.at("sample").get<bool>(), samples[i]);
    EXPECT_EQ(test.at("source").get<std::string>(), sources[i]);
    // The answer is the solver's own bytes for the input, and the summary is the validator's.
    const std::string input = files[c.inputs[i]];
    EXPECT_EQ(files[c.answers[i]], solve_in_process(input)) << i;
    EXPECT_EQ(test.at("n").get<std::int64_t>(), test.at("summary").at("n").get<std::int64_t>());
    EXPECT_GE(test.at("summary").at("tree_height").get<std::int64_t>(), 1);
    EXPECT_GE(test.at("solve_seconds").get<double>(), 0);
  }
  EXPECT_EQ(files[c.inputs[0]], worked);
  EXPECT_EQ(files[c.inputs[1]], generate("--n=5 --t=3 --seed=2"));
  // The strength table: a header of two lines and a row per test, naming its source.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 7) << run.out;
  EXPECT_NE(run.out.find("gen --shape=chains --n 300 --t 300\n"), std::string::npos) << run.out;
  EXPECT_NE(run.error.find("] 04 gen --shape=chains --n 300 --t 300 ... ok "), std::string::npos)
      << run.error;

  if (std::string(c.layout) == "kattis") {
    EXPECT_NE(files["problem.yaml"].find("validation: custom\n"), std::string::npos);
    EXPECT_NE(files["input_validators/pathmax/run"].find("exec pathmax-validate --kattis \"$@\""),
              std::string::npos);
    EXPECT_NE(files["output_validators/pathmax/run"].find("exec pathmax-check --kattis \"$@\""),
              std::string::npos);
    for (const char *script : {"input_validators/pathmax/run", "output_validators/pathmax/run"})
      EXPECT_EQ(access((root + "/" + script).c_str(), X_OK), 0) << script;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Testset, EveryLayout,
    testing::Values(LayoutCase{"plain",
                               {"01.in", "02.in", "03.in", "04.in", "05.in"},
                               {"01.ans", "02.ans", "03.ans", "04.ans", "05.ans"},
                               {}},
                    LayoutCase{"polygon",
                               {"01", "02", "03", "04", "05"},
                               {"01.a", "02.a", "03.a", "04.a", "05.a"},
                               {}},
                    LayoutCase{"kattis",
                               {"data/sample/01.in", "data/sample/02.in", "data/secret/03.in",
                                "data/secret/04.in", "data/sample/05.in"},
                               {"data/sample/01.ans", "data/sample/02.ans", "data/secret/03.ans",
                                "data/secret/04.ans", "data/sample/05.ans"},
                               {"problem.yaml", "input_validators/pathmax/run",
                                "output_validators/pathmax/run"}}),
    [](const testing::TestParamInfo<LayoutCase> &row) { return std::string(row.param.layout); });

// The bounds given to build reach the validator and the Kattis input validator alike.
TEST(Testset, BuildBoundsReachTheValidator) {
  const Workshop shop("gen --n=50 --m=49 --seed=4\n");
  const ProcessRun run =
      shop.run({"build", "--layout=kattis", "--max-n", "50", "--no-self-loops", "plan.txt", "out"});
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_NE(run.out.find("1/1"), std::string::npos) << run.out;  // --max-n = 50 is reached
  EXPECT_NE(shop.directory.read("out/input_validators/pathmax/run")
                .find("exec pathmax-validate --kattis --max-n=50 --no-self-loops \"$@\""),
            std::string::npos);
}

// Each row: a plan that is refused with status 1 before anything is written, and its message.
TEST(Testset, RefusesBadPlans) {
  using namespace std::string_literals;  // a plan holding a NUL
  const struct {
    const char *name;
    std::string plan;
    const char *error;
  } cases[] = {
      {"unknown kind", "gen --n=5\nmake --n=5\n",
       "plan.txt: line 2: 'make' is not a test: a line is 'gen OPTIONS...', 'run PROGRAM "
       "ARGS...' or 'file PATH'"},
      {"a mark alone", "sample\n",
       "plan.txt: line 1: a test needs 'gen OPTIONS...' or 'file PATH' after its marks"},
      {"unknown warning", "allow=tree gen\n",
       "plan.txt: line 1: 'allow=tree' allows only unique, wrap or unique,wrap"},
      {"an empty warning name", "allow=unique, gen\n",
       "plan.txt: line 1: 'allow=unique,' allows only unique, wrap or unique,wrap"},
      {"two samples", "sample sample gen\n", "plan.txt: line 1: 'sample' is given twice"},
      {"two paths", "file a.in b.in\n", "plan.txt: line 1: 'file' takes one path"},
      {"missing file", "\n\nfile nowhere.in\n",
       "plan.txt: line 3: file 'nowhere.in' cannot be read: No such file or directory"},
      {"a folder", "file 'hand made'\n",
       "plan.txt: line 1: file 'hand made' is not a regular file"},
      {"open quote", "gen '--n=5\n",
       "plan.txt: line 1: the single quote at character 5 is never closed"},
      {"a glob", "file *.in\n", "plan.txt: line 1: '*' would mean something to a shell: quote it"},
      {"no test at all", "# nothing yet\n\n", "plan.txt: the plan holds no test"},
      {"a NUL byte", "gen --n=5\ngen --n=4 \0--seed=2\n"s,
       "plan.txt: line 2: a NUL byte at character 11: a plan is text"},
      {"a byte-order mark", "\xef\xbb\xbfgen --n=5\n",
       "plan.txt: line 1: the plan starts with a UTF-8 byte-order mark: save it without one"},
  };
  for (const auto &c : cases) {
    const Workshop shop(c.plan);
    const ProcessRun run = shop.run({"build", "plan.txt", "out"});
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(run.error, std::string(c.error) + "\n") << c.name;
    EXPECT_FALSE(fs::exists(shop.directory / "out")) << c.name;
  }
}

// Each row: a command line refused with status 3 and one line, naming what is wrong and pointing
// to the help of the subcommand named, or to the whole help.
TEST(Testset, RefusesCommandLines) {
  const struct {
    std::vector<std::string> arguments;
    const char *error;
  } cases[] = {
      {{},
       "a subcommand is needed: init, build, verify, commands, make-one, manifest, run, stress, "
       "pack or report"},
      {{"rebuild", "plan.txt", "out"}, "unknown subcommand 'rebuild'"},
      {{"build", "plan.txt"}, "usage: testset build|commands [OPTION]... PLAN DIR"},
      {{"verify", "--jobs=2", "out"}, "--jobs applies to build and run"},
      {{"build", "--stdio", "plan.txt", "out"}, "--stdio applies to run"},
      {{"verify", "--expect=ok", "out"}, "--expect applies to run"},
      {{"run", "--force", "out", "--", "/bin/true"},
       "--force applies to build, commands and make-one"},
      {{"build", "--plan=plan.txt", "plan.txt", "out"}, "--plan applies to verify and manifest"},
      {{"manifest", "--force", "out"}, "--force applies to build, commands and make-one"},
      {{"report", "out"}, "report needs -o FILE, the page to write"},
      {{"report", "out", "more", "-o", "r.html"},
       "usage: testset report [--results=FILE] DIR -o FILE"},
      {{"build", "-o", "r.html", "plan.txt", "out"}, "--output applies to pack, stress and report"},
      {{"verify", "--results=r.json", "out"}, "--results applies to report"},
      {{"report", "--expect=ok", "out", "-o", "r.html"}, "--expect applies to run"},
      {{"build", "--layout=domjudge", "plan.txt", "out"},
       "unknown layout 'domjudge' (layouts: plain, kattis, polygon)"},
      {{"build", "--allow=all", "plan.txt", "out"},
       "--allow takes unique, wrap or unique,wrap, not 'all'"},
      {{"build", "--allow=,wrap", "plan.txt", "out"},
       "--allow takes unique, wrap or unique,wrap, not ',wrap'"},
      {{"build", "--max-n=0", "plan.txt", "out"},
       "option '--max-n' needs a whole number from 1 to 9223372036854775807, not '0'"},
      {{"build", "--vmin=5", "--vmax=1", "plan.txt", "out"}, "--vmin=5 is above --vmax=1"},
      {{"build", "--jobs=0", "plan.txt", "out"},
       "option '--jobs' needs a whole number from 1 to 1024, not '0'"},
  };
  const Workshop shop("gen\n");
  for (const auto &c : cases) {
    const ProcessRun run = shop.run(c.arguments);
    EXPECT_EQ(run.status, 3) << c.error;
    const bool named = !c.arguments.empty() && c.arguments[0] != "rebuild";
    EXPECT_EQ(run.error, std::string("testset: ") + c.error + " (see 'testset " +
                             (named ? c.arguments[0] + " " : "") + "--help')\n");
    EXPECT_FALSE(fs::exists(shop.directory / "out")) << c.error;
  }
  // The whole help, and each subcommand's own: its usage first, its options and not another's
  // (an option it has, one it lacks), every line within 79 columns.
  const struct {
    std::vector<std::string> arguments;
    const char *usage, *has, *lacks;
  } helps[] = {
      {{"--help"}, "Usage: testset init PROBLEM\n", "--time-limit=", nullptr},
      {{"init", "--help"}, "Usage: testset init PROBLEM\n", "--version", "--layout="},
      {{"build", "--help"},
       "Usage: testset build [OPTION]... PLAN DIR\n",
       "--no-duplicates",
       "--time-limit="},
      {{"--jobs=2", "build", "--help"},
       "Usage: testset build [OPTION]... PLAN DIR\n",
       "--no-duplicates",
       "--time-limit="},
      {{"verify", "--help"}, "Usage: testset verify [--plan=PLAN] DIR\n", "--plan=", "--force"},
      {{"run", "--help"},
       "Usage: testset run [OPTION]... DIR -- COMMAND...\n",
       "--time-factor=",
       "--layout="},
      {{"stress", "--help"},
       "Usage: testset stress [OPTION]... -o FILE PROBLEM\n",
       "--gen=",
       "--expect="},
      {{"pack", "--help"},
       "Usage: testset pack [--format=kattis] -o FILE PROBLEM\n",
       "--format=",
       "--stdio"},
      {{"report", "--help"},
       "Usage: testset report [--results=FILE] DIR -o FILE\n",
       "--results=",
       "--max-n="},
  };
  for (const auto &h : helps) {
    const ProcessRun help = shop.run(h.arguments);
    EXPECT_EQ(help.status, 0) << h.usage;
    EXPECT_EQ(help.out.rfind(h.usage, 0), 0u) << help.out;
    EXPECT_NE(help.out.find(h.has), std::string::npos) << h.usage << h.has;
    if (h.lacks != nullptr) {
      EXPECT_EQ(help.out.find(h.lacks), std::string::npos) << h.usage;
    }
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
  }
  EXPECT_EQ(shop.run({"--version"}).out, version_text("testset"));
}

// Each row: a plan whose second test breaks a rule, with the build's options, and the line
// that refuses it with status 1.
TEST(Testset, StopsAtATestThatBreaksTheRules) {
  const struct {
    const char *name, *second_line;
    std::vector<std::string> options;
    const char *error;  // after "testset: plan.txt: line 2 (test 02): "
  } cases[] = {
      {"a bound",
       "gen --n=50 --seed=2",
       {"--max-n=49"},
       "invalid: line 1, column 1: n = 50 is above the maximum 49 given by --max-n"},
      {"a warning not allowed",
       "gen --n=40 --ties --seed=5",
       {},
       "warning not allowed (allow=unique accepts it): the spanning tree is not unique"},
      {"a warning allowed for another",
       "allow=wrap gen --n=40 --ties --seed=5",
       {"--allow=wrap"},
       "warning not allowed (allow=unique accepts it): the spanning tree is not unique"},
      {"a wrap warning allowed for another",
       "allow=unique gen --n=5 --vmin=9223372036854775000 --vmax=9223372036854775000",
       {},
       "warning not allowed (allow=wrap accepts it): values may pass the 64-bit limit"},
      {"options gen refuses", "gen --n=7 --m=3", {}, "gen: --m=3 is below n-1 = 6"},
  };
  for (const auto &c : cases) {
    const Workshop shop(std::string("gen --n=5 --seed=1\n") + c.second_line + "\n");
    std::vector<std::string> arguments = {"build", "-j1"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.insert(arguments.end(), {"plan.txt", "out"});
    const ProcessRun run = shop.run(arguments);
    EXPECT_EQ(run.status, 1) << c.name;
    const std::string line = std::string("testset: plan.txt: line 2 (test 02): ") + c.error;
    EXPECT_EQ(run.error.substr(run.error.rfind("testset: "), line.size()), line) << c.name;
  }
  // Allowed on their lines, or for every test, both build.
  const Workshop shop(
      "gen --n=40 --ties --seed=5\n"
      "allow=wrap gen --n=5 --vmin=9223372036854775000 --vmax=9223372036854775000\n");
  EXPECT_EQ(shop.run({"build", "--allow=unique", "plan.txt", "out"}).status, 0);
}

TEST(Testset, RebuildsOnlyWhatChanged) {
  const Workshop shop(every_kind);
  const std::string root = shop.directory / "out";
  ASSERT_EQ(shop.run({"build", "plan.txt", "out"}).status, 0);
  const auto first = stamps(root);

  const ProcessRun again = shop.run({"build", "plan.txt", "out"});
  ASSERT_EQ(again.status, 0);
  EXPECT_EQ(stamps(root), first) << "a build with nothing to do rewrote a file";
  // A progress line per test, and test 05 named as test 01's duplicate (the same file).
  EXPECT_EQ(std::count(again.error.begin(), again.error.end(), '\n'), 6);
  EXPECT_NE(again.error.find("(test 05): the same input as test 01"), std::string::npos);
  EXPECT_EQ(again.error.find(" ok "), std::string::npos) << again.error;

  // Changed spacing and quoting say the same: still nothing to do.
  shop.directory.write("plan.txt", every_kind + "   \n# a new comment\n");
  ASSERT_EQ(shop.run({"build", "plan.txt", "out"}).status, 0);
  EXPECT_EQ(stamps(root), first);

  auto changed = [&](const std::map<std::string, std::pair<ino_t, long>> &before) {
    std::vector<std::string> names;
    for (const auto &[name, stamp] : stamps(root))
      if (before.count(name) == 0 || before.at(name) != stamp) names.push_back(name);
    return names;
  };
  std::string plan = every_kind;
  plan.replace(plan.find("--seed=5"), 8, "--seed=9");
  shop.directory.write("plan.txt", plan);
  ASSERT_EQ(shop.run({"build", "plan.txt", "out"}).status, 0);
  EXPECT_EQ(changed(first),
            (std::vector<std::string>{"03.ans", "03.in", "SHA256SUMS", "tests.json"}));
  expect_sums_check(root, 5);

  // A changed file input rebuilds both tests made from it.
  const auto second = stamps(root);
  shop.directory.write("hand made/worked.in", "2 1 1\n5 6\n1 2 1\n1 2 3\n");
  ASSERT_EQ(shop.run({"build", "plan.txt", "out"}).status, 0);
  EXPECT_EQ(changed(second), (std::vector<std::string>{"01.ans", "01.in", "05.ans", "05.in",
                                                       "SHA256SUMS", "tests.json"}));
  EXPECT_EQ(shop.directory.read("out/05.ans"), "9\n9");

  // A corrupted answer is made again; --force makes every test again.
  shop.directory.write("out/04.ans", "0\n0");
  ASSERT_EQ(shop.run({"build", "plan.txt", "out"}).status, 0);
  expect_sums_check(root, 5);
  const auto third = stamps(root);
  ASSERT_EQ(shop.run({"build", "--force", "plan.txt", "out"}).status, 0);
  const std::vector<std::string> remade = changed(third);
  EXPECT_EQ(std::count_if(remade.begin(), remade.end(),
                          [](const std::string &name) { return name[0] == '0'; }),
            10);

  // A shorter plan takes the tests it no longer has away; another layout moves them all.
  shop.directory.write("plan.txt", "sample file 'hand made/worked.in'\ngen --n=5 --t=3 --seed=2\n");
  ASSERT_EQ(shop.run({"build", "plan.txt", "out"}).status, 0);
  EXPECT_EQ(files_below(root).size(), 6u);
  expect_sums_check(root, 2);
  ASSERT_EQ(shop.run({"build", "--layout=kattis", "plan.txt", "out"}).status, 0);
  EXPECT_FALSE(fs::exists(root + "/01.in"));
  EXPECT_TRUE(fs::exists(root + "/data/sample/01.in"));
  expect_sums_check(root, 2);
}

// A build whose third line fails keeps the two tests before it, with a manifest of them alone;
// once the line is mended, a build makes only the rest.
TEST(Testset, FailedBuildLeavesWholeTestsAndResumes) {
  const std::string plan =
      "gen --n=5 --seed=1\ngen --n=6 --seed=2\ngen --n=7 --m=3\n"
      "gen --n=8 --seed=4\n";
  const Workshop shop(plan);
  const std::string root = shop.directory / "out";
  const ProcessRun run = shop.run({"build", "--jobs=1", "plan.txt", "out"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.error.find("testset: plan.txt: line 3 (test 03): gen: "), std::string::npos)
      << run.error;
  EXPECT_EQ(files_below(root).size(), 6u);
  expect_sums_check(root, 2);
  EXPECT_EQ(manifest(root).at("tests").size(), 2u);
  EXPECT_TRUE(fs::is_empty(root + "/.testset/work"));

  const auto before = stamps(root);
  std::string mended = plan;
  mended.replace(mended.find("--m=3"), 5, "--m=9");
  shop.directory.write("plan.txt", mended);
  const ProcessRun again = shop.run({"build", "plan.txt", "out"});
  ASSERT_EQ(again.status, 0) << again.error;
  for (const char *name : {"01.in", "01.ans", "02.in", "02.ans"})
    EXPECT_EQ(stamps(root).at(name), before.at(name)) << name;
  expect_sums_check(root, 4);
}

// A build stopped by SIGTERM while a test is being made ends its children, keeps the tests that
// are complete with a manifest of them, and leaves nothing half-written; while it runs, the
// folder is refused to a second build. A gen beside a copy of
// the builder hangs on the third test until it is killed.
TEST(Testset, StoppedBuildLeavesWholeTestsAndResumes) {
  const Workshop shop("gen --n=5 --seed=1\ngen --n=6 --seed=2\ngen --n=7 --seed=3\n");
  const std::string tools = shop.directory / "tools", root = shop.directory / "out";
  fs::create_directory(tools);
  fs::copy_file(TESTSET_PATH, tools + "/testset");
  fs::create_symlink(VALIDATOR_PATH, tools + "/validate");
  fs::create_symlink(SOLVER_PATH, tools + "/solver");
  shop.directory.write("tools/gen",
                       "#!/bin/sh\ncase \"$*\" in *--seed=3*) echo $$ > '" + shop.directory.path() +
                           "/hung'; exec sleep 600;; esac\nexec '" GENERATOR_PATH "' \"$@\"\n");
  fs::permissions(tools + "/gen", fs::perms::owner_all);

  const pid_t build =
      start_quietly(tools + "/testset", {"build", "-j1", "plan.txt", "out"}, shop.directory.path());
  // Waits, without a time limit of its own, for the hung gen to say it is there.
  while (shop.directory.read("hung").empty() || shop.directory.read("hung") == "<none>")
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const pid_t hung = std::stoi(shop.directory.read("hung"));
  // Meanwhile the folder is another build's: a second one is refused before it touches it.
  const ProcessRun second = shop.run({"build", "plan.txt", "out"});
  EXPECT_EQ(second.status, 2);
  EXPECT_EQ(second.error, "out/.testset/lock: is held by another build of this folder\n");
  kill(build, SIGTERM);
  int status = 0;
  waitpid(build, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  // The hung gen was killed with its group; once its parent is gone, init reaps it.
  while (kill(hung, 0) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));

  EXPECT_EQ(files_below(root).size(), 6u);
  expect_sums_check(root, 2);
  EXPECT_TRUE(fs::is_empty(root + "/.testset/work"));
  const ProcessRun again = shop.run({"build", "plan.txt", "out"});
  ASSERT_EQ(again.status, 0) << again.error;
  EXPECT_NE(again.error.find("03 gen --n=7 --seed=3 ... ok"), std::string::npos) << again.error;
  expect_sums_check(root, 3);
}

// Each row spoils a copy of a built set one way and names a line verify must print.
TEST(Testset, VerifyCatchesEachCorruption) {
  const Workshop shop(every_kind);
  ASSERT_EQ(shop.run({"build", "plan.txt", "built"}).status, 0);
  const ProcessRun clean = shop.run({"verify", "--plan=plan.txt", "built"});
  EXPECT_EQ(clean.status, 0) << clean.out;
  EXPECT_EQ(clean.out, "built: all 5 tests match\n");
  // A line end in the folder's name is written escaped, so that the verdict stays one line.
  fs::rename(shop.directory / "built", shop.directory / "two\nlines");
  EXPECT_EQ(shop.run({"verify", "two\nlines"}).out, "two\\nlines: all 5 tests match\n");
  fs::rename(shop.directory / "two\nlines", shop.directory / "built");
  const struct {
    const char *name;
    std::function<void(const std::string &root)> spoil;
    const char *line;  // a line verify prints
  } cases[] = {
      {"a changed answer",
       [](const std::string &root) { std::ofstream(root + "/02.ans") << "1\n2"; },
       "02.ans: sha256 "},
      {"an input and its digests changed together",
       [](const std::string &root) {
         const std::string other = "1 0 0\n5\n", digest = sha256_hex(worked);
         std::ofstream(root + "/01.in") << other;
         // A manifest rewritten to the new input: only solving again shows the answer is wrong.
         for (const char *name : {"/tests.json", "/SHA256SUMS"}) {
           std::ifstream in(root + name);
           std::string text(std::istreambuf_iterator<char>(in), {});
           for (std::size_t at; (at = text.find(digest)) != std::string::npos;)
             text.replace(at, digest.size(), sha256_hex(other));
           std::ofstream(root + name) << text;
         }
       },
       "01.ans: the solver now gives another answer"},
      {"a missing file", [](const std::string &root) { fs::remove(root + "/03.in"); },
       "03.in: cannot be opened: No such file or directory\ncopy: 1 mismatch in 5 tests\n"},
      {"a changed input, and so no answer of it",
       [](const std::string &root) { std::ofstream(root + "/01.in") << "1 0 0\n5\n"; },
       "01.in: sha256 b2180f58313833c5a53b60a8b99567ceed8208036f8d78fac4d89a64ce4555ad, the "
       "manifest says 7e2efdd5c56d49463958845393216b0473d135790b754bff885619c421a8a926\ncopy: 1 "
       "mismatch in 5 tests\n"},
      {"no test at all",
       [](const std::string &root) {
         std::ofstream(root + "/tests.json")
             << "{\"version\":\"1\",\"layout\":\"plain\",\"tests\":[]}";
         std::ofstream(root + "/SHA256SUMS");
         for (const char *name : {"01", "02", "03", "04", "05"})
           for (const char *suffix : {".in", ".ans"}) fs::remove(root + "/" + name + suffix);
       },
       "the manifest lists no test\ncopy: 1 mismatch in 0 tests\n"},
      {"a changed list of sums",
       [](const std::string &root) { std::ofstream(root + "/SHA256SUMS", std::ios::app) << "\n"; },
       "SHA256SUMS: does not list the files and digests tests.json gives"},
  };
  for (const auto &c : cases) {
    const std::string copy = shop.directory / "copy";
    fs::remove_all(copy);
    fs::copy(shop.directory / "built", copy, fs::copy_options::recursive);
    c.spoil(copy);
    const ProcessRun run = shop.run({"verify", "copy"});
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_NE(run.out.find(c.line), std::string::npos) << c.name << ": " << run.out;
  }
  // A plan whose line now makes another input, and one whose file changed.
  std::string drifted = every_kind;
  drifted.replace(drifted.find("--seed=2"), 8, "--seed=5");
  shop.directory.write("drifted.txt", drifted);
  shop.directory.write("hand made/worked.in", worked + "");
  ProcessRun run = shop.run({"verify", "--plan=drifted.txt", "built"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("drifted.txt: line 4 (test 02): the manifest has 'gen --n=5 --t=3 "
                         "--seed=2' from line 4"),
            std::string::npos)
      << run.out;
  shop.directory.write("hand made/worked.in", "1 0 0\n5\n");
  run = shop.run({"verify", "--plan=plan.txt", "built"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("plan.txt: line 2 (test 01): the file now holds another input than 01.in"),
            std::string::npos)
      << run.out;
}

// The commands, run by GNU parallel, then manifest, give the bytes build gives.
TEST(Testset, CommandsThroughParallelMatchBuild) {
  if (access("/usr/bin/parallel", X_OK) != 0) GTEST_SKIP() << "GNU parallel is not installed";
  const Workshop shop(every_kind);
  ASSERT_EQ(shop.run({"build", "--layout=kattis", "--max-n=1000", "plan.txt", "built"}).status, 0);
  const ProcessRun commands =
      shop.run({"commands", "--layout=kattis", "--max-n=1000", "plan.txt", "spread out"});
  ASSERT_EQ(commands.status, 0) << commands.error;
  EXPECT_EQ(std::count(commands.out.begin(), commands.out.end(), '\n'), 5) << commands.out;
  EXPECT_NE(commands.out.find("make-one --layout=kattis --max-n=1000 "), std::string::npos);
  EXPECT_NE(commands.out.find("/spread out' 7\n"), std::string::npos) << commands.out;
  const ProcessRun parallel = run_program("/usr/bin/parallel", {"-j3", "--halt", "now,fail=1"},
                                          shop.directory.path(), commands.out);
  ASSERT_EQ(parallel.status, 0) << parallel.error;
  const ProcessRun gathered = shop.run({"manifest", "spread out"});
  ASSERT_EQ(gathered.status, 0) << gathered.error;
  EXPECT_EQ(files_below(shop.directory / "spread out").size(),
            files_below(shop.directory / "built").size());
  std::map<std::string, std::string> built = files_below(shop.directory / "built"),
                                     spread = files_below(shop.directory / "spread out");
  for (const auto &[name, bytes] : built) {
    if (name == "tests.json") continue;  // the solve times differ
    EXPECT_EQ(spread[name], bytes) << name;
  }
  const Json our_manifest = manifest(shop.directory / "built"),
             their_manifest = manifest(shop.directory / "spread out");
  const auto &ours = our_manifest.at("tests"), &theirs = their_manifest.at("tests");
  ASSERT_EQ(ours.size(), theirs.size());
  for (std::size_t i = 0; i < ours.size(); ++i)
    for (const char *field : {"input", "answer", "input_sha256", "answer_sha256", "source"})
      EXPECT_EQ(ours[i].at(field), theirs[i].at(field)) << i << field;

  // A record whose files were spoilt is left out of the manifest, and said so.
  std::ofstream(shop.directory / "spread out/data/secret/03.ans") << "0\n0";
  const ProcessRun spoilt = shop.run({"manifest", "spread out"});
  EXPECT_EQ(spoilt.status, 1);
  EXPECT_NE(
      spoilt.error.find("testset: test 03 left out: data/secret/03.ans is missing or differs"),
      std::string::npos)
      << spoilt.error;
  EXPECT_EQ(manifest(shop.directory / "spread out").at("tests").size(), 4u);
  expect_sums_check(shop.directory / "spread out", 4);
}

}  // namespace

// A report of a folder with no manifest, or with results that cannot be read, is refused in
// one line and leaves no page; a good one is written whole, in any of the layouts.
TEST(Testset, ReportRefusesWhatItCannotRead) {
  const Workshop shop("sample gen --n=5 --t=3\ngen --n=40 --t=40\n");
  ASSERT_EQ(shop.run({"build", "--layout=kattis", "plan.txt", "out"}).status, 0);
  shop.directory.write("bad.json", "{\"time_limit\":1}");
  const struct {
    std::vector<std::string> arguments;
    std::string error;
  } refusals[] = {
      {{"report", "plan.txt", "-o", "r.html"}, "plan.txt/tests.json"},
      {{"report", "--results=none.json", "out", "-o", "r.html"}, "none.json"},
      {{"report", "--results=bad.json", "out", "-o", "r.html"},
       "bad.json: cannot be read as a run's results"},
  };
  for (const auto &c : refusals) {
    const ProcessRun run = shop.run(c.arguments);
    EXPECT_EQ(run.status, 2) << c.error;
    EXPECT_NE(run.error.find(c.error), std::string::npos) << run.error;
    EXPECT_EQ(std::count(run.error.begin(), run.error.end(), '\n'), 1) << run.error;
    EXPECT_EQ(shop.directory.read("r.html"), "<none>");
  }
  const ProcessRun run = shop.run({"report", "out", "-o", "r.html"});
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.out, "");
  const std::string page = shop.directory.read("r.html");
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(page.find("<tr data-test=\"02\""), std::string::npos);
}
