// A problem folder as a setter uses it: testset init, then build, verify and run given the
// folder alone, its problem.yaml's settings reaching each, a command-line setting that differs
// refused without --override, and a change of bounds naming every test that no longer passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/support.h"
#include "tests/testset_workshop.h"
#include "tools/common/json_bytes.h"

namespace {

// Solutions built without the sanitizers, whose shadow memory cannot live under a memory limit.
const std::string planted = PLANTED_DIR;

// A problem folder made by init in a scratch folder, its plan replaced by `plan`.
struct ProblemShop {
  ScratchDirectory directory;
  explicit ProblemShop(const std::string &plan) {
    const ProcessRun init = run({"init", "p"});
    EXPECT_EQ(init.status, 0) << init.error;
    directory.write("p/plan.txt", plan);
  }
  ProcessRun run(const std::vector<std::string> &arguments) const {
    return testset(arguments, directory.path());
  }
  // problem.yaml with `from` replaced by `to`, as a setter edits it.
  void edit(const std::string &from, const std::string &to) const {
    const std::string text = directory.read("p/problem.yaml");
    ASSERT_NE(text.find(from), std::string::npos) << from;
    directory.write("p/problem.yaml", std::regex_replace(text, std::regex(from), to));
  }
};

const std::string small_plan =
    "sample gen --n=5 --t=3 --seed=1\n"
    "gen --n=60 --t=20 --seed=2\n"
    "gen --n=80 --t=20 --seed=3\n";

TEST(ProblemFolder, InitWritesTheDefaultsAndEverySubcommandTakesTheFolder) {
  const ProblemShop shop(small_plan);
  for (const char *verdict : {"accepted", "wrong_answer", "time_limit_exceeded", "run_time_error",
                              "memory_limit_exceeded"})
    EXPECT_TRUE(fs::is_directory(shop.directory / (std::string("p/submissions/") + verdict)));
  // init writes only a new folder.
  EXPECT_EQ(shop.run({"init", "p"}).status, 2);

  const ProcessRun build = shop.run({"build", "p"});
  ASSERT_EQ(build.status, 0) << build.error;
  expect_sums_check(shop.directory / "p/tests", 3);
  const ProcessRun verify = shop.run({"verify", "p"});
  EXPECT_EQ(verify.status, 0) << verify.out << verify.error;
  // commands gives make-one the folder, so that each test is made with problem.yaml's settings
  // (its compiler's flags included); run, they remake the same tests.
  const ProcessRun commands = shop.run({"commands", "p"});
  ASSERT_EQ(commands.status, 0) << commands.error;
  EXPECT_NE(commands.out.find(" -- " + (shop.directory / "p/") + " 3\n"), std::string::npos)
      << commands.out;
  EXPECT_EQ(run_program("/bin/sh", {"-c", commands.out}, shop.directory.path()).status, 0);
  EXPECT_EQ(shop.run({"verify", "p"}).status, 0);
  // verify took the folder's plan: a line changed under the tests is a mismatch.
  shop.directory.write("p/plan.txt", "sample gen --n=5 --t=3 --seed=9\n" +
                                         small_plan.substr(small_plan.find('\n') + 1));
  EXPECT_EQ(shop.run({"verify", "p"}).status, 1);
  shop.directory.write("p/plan.txt", small_plan);

  // The limits of problem.yaml reach the runner.
  shop.edit("time_limit: 2 ", "time_limit: 1.5 ");
  const ProcessRun run = shop.run({"run", "--json", "p", "--", planted + "/planted_correct"});
  ASSERT_EQ(run.status, 0) << run.error;
  const Json report = parse_json(run.out);
  EXPECT_EQ(report.at("time_limit").get<double>(), 1.5);
  EXPECT_EQ(report.at("stdio").get<bool>(), false);
}

TEST(ProblemFolder, BoundsComeFromTheFileAndACommandLineThatDiffersIsRefused) {
  const ProblemShop shop(small_plan);
  shop.edit("# max-n: 200000", "max-n: 70");
  // Test 03 has 80 vertices: the file's bound reaches the validator.
  const ProcessRun bounded = shop.run({"build", "p"});
  EXPECT_EQ(bounded.status, 1);
  EXPECT_NE(bounded.error.find("line 3 (test 03)"), std::string::npos) << bounded.error;

  struct Case {
    std::vector<std::string> arguments;
    int status;
  };
  const Case cases[] = {
      {{"build", "--max-n=100", "p"}, 3},      // differs from the file's 70
      {{"build", "--no-self-loops", "p"}, 3},  // the file sets none
      {{"run", "--time-limit=5", "p", "--", SOLVER_PATH}, 3},
      {{"build", "--max-n=70", "p"}, 1},  // the same as the file: taken, and fails
      {{"build", "--max-n=100", "--override", "p"}, 0},
      {{"build", "--override", "p", "out"}, 3},  // no folder to override
  };
  for (const Case &c : cases) {
    const ProcessRun run = shop.run(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments[1] << ": " << run.error;
    if (c.status == 3) {
      EXPECT_NE(run.error.find("problem"), std::string::npos) << run.error;
    }
  }
}

TEST(ProblemFolder, ANewBoundRevalidatesEveryTestAndNamesAllThatFail) {
  const ProblemShop shop(small_plan);
  ASSERT_EQ(shop.run({"build", "p"}).status, 0);
  shop.edit("# max-n: 200000", "max-n: 50");
  const ProcessRun build = shop.run({"build", "p"});
  EXPECT_EQ(build.status, 1);
  for (const char *named : {"line 2 (test 02): no longer passes", "line 3 (test 03): no longer"})
    EXPECT_NE(build.error.find(named), std::string::npos) << build.error;
  EXPECT_EQ(build.error.find("(test 01)"), std::string::npos) << build.error;
  // The tests stay as they were until the bounds let them pass.
  expect_sums_check(shop.directory / "p/tests", 3);
  shop.edit("max-n: 50", "max-n: 500");
  EXPECT_EQ(shop.run({"build", "p"}).status, 0);
}

TEST(ProblemFolder, ABadProblemFileIsRefusedWithItsLine) {
  const ProblemShop shop(small_plan);
  shop.edit("  stdio: false", "  stdio: maybe");
  const ProcessRun flag = shop.run({"build", "p"});
  EXPECT_EQ(flag.status, 1);
  EXPECT_NE(flag.error.find("problem.yaml: line 13: stdio is true or false"), std::string::npos)
      << flag.error;
  shop.edit("  stdio: maybe", "  colour: blue");
  EXPECT_NE(shop.run({"build", "p"}).error.find("'colour' is not a setting"), std::string::npos);
}

}  // namespace

namespace {

// A setter's generator: a path of N vertices whose weights come from the seed it is given.
const std::string path_generator =
    "#include <cstdio>\n#include <cstdlib>\n"
    "int main(int argc, char **argv) {\n"
    "  if (argc != 3) return 2;\n"
    "  const int n = std::atoi(argv[1]);\n"
    "  const unsigned long long seed = std::strtoull(argv[2], nullptr, 10);\n"
    "  std::printf(\"%d %d 1\\n\", n, n - 1);\n"
    "  for (int i = 1; i <= n; ++i) std::printf(\"%d%c\", i, i == n ? '\\n' : ' ');\n"
    "  for (int i = 2; i <= n; ++i) std::printf(\"%d %d %llu\\n\", i - 1, i, seed % 997 + i);\n"
    "  std::printf(\"1 1 3\\n\");\n"
    "}\n";

TEST(ProblemFolder, RunLinesCompileOnceGiveEachRepeatItsSeedAndRebuildOnAChange) {
  const ProblemShop shop(
      "run gen.cpp 8 {seed}\nrun gen.cpp 8 {seed}\ngen --n=9 --seed=3\n"
      "gen --n=9 --seed=3\n");
  shop.directory.write("p/gen.cpp", path_generator);
  const ProcessRun first = shop.run({"build", "p"});
  ASSERT_EQ(first.status, 0) << first.error;
  const Json tests = manifest(shop.directory / "p/tests").at("tests");
  const std::string one = tests[0].at("source").get<std::string>(),
                    two = tests[1].at("source").get<std::string>();
  EXPECT_EQ(one.compare(0, 13, "run gen.cpp 8"), 0) << one;
  EXPECT_NE(one, two);  // repeated lines, seeds of their own
  EXPECT_NE(tests[0].at("input_sha256").get<std::string>(),
            tests[1].at("input_sha256").get<std::string>());
  // The same plan gives the same seeds, and nothing is made again.
  const ProcessRun again = shop.run({"build", "p"});
  EXPECT_EQ(again.error.find(" ... ok"), std::string::npos) << again.error;
  EXPECT_EQ(again.out.find(one), again.out.find("run gen.cpp 8 ")) << again.out;

  // A duplicate is named and marked; --no-duplicates fails the build.
  EXPECT_NE(first.error.find("line 4 (test 04): the same input as test 03"), std::string::npos)
      << first.error;
  EXPECT_EQ(tests[3].at("duplicate_of").get<std::string>(), "03");
  EXPECT_EQ(shop.run({"build", "--no-duplicates", "p"}).status, 1);
  const std::string header = first.out.substr(0, first.out.find('\n'));
  EXPECT_LE(header.find(" source"), 100u) << header;  // every column before the source fits

  // A changed source is compiled again, and its tests made again.
  shop.directory.write("p/gen.cpp", path_generator + "// changed\n");
  const ProcessRun changed = shop.run({"build", "p"});
  ASSERT_EQ(changed.status, 0) << changed.error;
  EXPECT_NE(changed.error.find("01 run gen.cpp 8 "), std::string::npos);
  EXPECT_NE(changed.error.find(one.substr(4) + " ... ok"), std::string::npos) << changed.error;
  // Compiled once per version of the source.
  const fs::path cache = shop.directory / "p/tests/.testset/cache";
  EXPECT_EQ(std::distance(fs::directory_iterator(cache), fs::directory_iterator()), 2);
  EXPECT_EQ(shop.run({"verify", "p"}).status, 0);

  // A source that does not compile is refused with its line.
  shop.directory.write("p/gen.cpp", "int main( {");
  const ProcessRun broken = shop.run({"build", "p"});
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.error.find("plan.txt: line 1: p/gen.cpp does not compile"), std::string::npos)
      << broken.error;
}

}  // namespace

namespace {

// A file-mode answer that is wrong: one number where two are due (PE, which Kattis counts as WA).
const std::string wrong_py = "open('9.out', 'w').write('0\\n')\n";
const std::string crash_py = "import sys\nsys.exit(3)\n";

TEST(ProblemFolder, RunJudgesEverySubmissionAgainstItsFolder) {
  // At the default 2 s limit: python3's own start takes up to 0.7 s of CPU time on a loaded
  // machine, and crash.py must fail by its status, not by the clock.
  const ProblemShop shop("gen --n=5 --t=3 --seed=1\ngen --n=3000 --t=3000 --seed=2\n");
  ASSERT_EQ(shop.run({"build", "p"}).status, 0);
  const std::string submissions = shop.directory / "p/submissions/";
  fs::copy_file(planted + "/planted_correct", submissions + "accepted/model");
  shop.directory.write("p/submissions/wrong_answer/short.py", wrong_py);
  fs::copy_file(planted + "/planted_loop", submissions + "time_limit_exceeded/loop");
  shop.directory.write("p/submissions/run_time_error/crash.py", crash_py);
  // One expectation that fails: a fast solution filed as too slow.
  fs::copy_file(planted + "/planted_correct", submissions + "time_limit_exceeded/fast");

  const ProcessRun run = shop.run({"run", "p", "--solution=again=" + planted + "/planted_correct"});
  EXPECT_EQ(run.status, 1) << run.out << run.error;
  // The matrix: a row per test, a column per submission, each cell the verdict and the time.
  const std::string header = run.out.substr(0, run.out.find('\n'));
  for (const char *column : {"accepted/model", "wrong_answer/short.py", "time_limit_exceeded/fast",
                             "time_limit_exceeded/loop", "run_time_error/crash.py", "again"})
    EXPECT_NE(header.find(column), std::string::npos) << column;
  EXPECT_NE(run.out.find("\n02     OK "), std::string::npos) << run.out;
  for (const char *summary :
       {"accepted/model: expected OK, got 2 OK", "wrong_answer/short.py: expected WA, got 2 PE",
        "time_limit_exceeded/loop: expected TLE", "run_time_error/crash.py: expected RE, got 2 RE",
        "time_limit_exceeded/fast: expected TLE, got 2 OK",
        "warning: time_limit_exceeded/fast would pass under the suggested time limit"})
    EXPECT_NE(run.out.find(summary), std::string::npos) << summary << "\n" << run.out;
  EXPECT_NE(run.out.find("suggested time limit: "), std::string::npos);
  // A progress line per run.
  EXPECT_EQ(std::count(run.error.begin(), run.error.end(), '\n'), 12) << run.error;

  // The JSON, on standard output and kept in the folder, says the same.
  const ProcessRun json = shop.run({"run", "--json", "p"});
  EXPECT_EQ(json.status, 1);
  EXPECT_EQ(json.out, shop.directory.read("p/run.json"));
  const Json report = parse_json(json.out);
  std::map<std::string, bool> held;
  for (const Json &submission : report.at("submissions"))
    held[submission.at("name").get<std::string>()] = submission.at("held").get<bool>();
  const std::map<std::string, bool> expected = {{"accepted/model", true},
                                                {"wrong_answer/short.py", true},
                                                {"time_limit_exceeded/fast", false},
                                                {"time_limit_exceeded/loop", true},
                                                {"run_time_error/crash.py", true}};
  EXPECT_EQ(held, expected);
  EXPECT_GE(report.at("suggested_time_limit").get<double>(), 0.1);
  EXPECT_EQ(report.at("would_pass_suggested").size(), 1u);

  // report PROBLEM shows the folder's tests and the run it keeps.
  const ProcessRun page = shop.run({"report", "p", "-o", "page.html"});
  ASSERT_EQ(page.status, 0) << page.error;
  EXPECT_NE(shop.directory.read("page.html").find("time_limit_exceeded/fast"), std::string::npos);

  // Without the fast one, every expectation holds.
  fs::remove(submissions + "time_limit_exceeded/fast");
  EXPECT_EQ(shop.run({"run", "p"}).status, 0);
}

}  // namespace

namespace {

// Runs every validator of the unpacked package in `root` with nothing on PATH but sh and
// dirname, and prints each status: the input validator on each test, the output validator on
// each answer and on a wrong one.
const std::string judge_host =
    "set -u; bin=$(mktemp -d); ln -s /bin/sh /usr/bin/dirname \"$bin\"/; mkdir fb\n"
    "for f in data/*/*.in; do env -i PATH=\"$bin\" input_validators/pathmax/run flag < $f"
    " >/dev/null 2>&1; echo in $?; env -i PATH=\"$bin\" output_validators/pathmax/run $f"
    " ${f%.in}.ans fb < ${f%.in}.ans; echo out $?; done\n"
    "echo 1 2 | env -i PATH=\"$bin\" output_validators/pathmax/run data/secret/02.in"
    " data/secret/02.ans fb; echo wrong $?; rm -r \"$bin\"\n";

TEST(ProblemFolder, PackIsAPackageAJudgeHostTakesWithoutTheKit) {
  const ProblemShop shop(small_plan);
  shop.edit("# max-n: 200000", "max-n: 100");
  shop.edit("name: A new problem", "name: Path maxima");
  ASSERT_EQ(shop.run({"build", "p"}).status, 0);
  fs::copy_file(planted + "/planted_correct", shop.directory / "p/submissions/accepted/model");
  const ProcessRun pack = shop.run({"pack", "p", "--format=kattis", "-o", "problem.zip"});
  ASSERT_EQ(pack.status, 0) << pack.error;

  const std::string unpacked = shop.directory / "judge";
  fs::create_directory(unpacked);
  ASSERT_EQ(run_program("/usr/bin/unzip", {"-q", "../problem.zip"}, unpacked).status, 0);
  std::vector<std::string> names;
  for (const auto &[name, bytes] : files_below(unpacked)) names.push_back(name);
  const std::vector<std::string> expected = {"data/sample/01.ans",
                                             "data/sample/01.in",
                                             "data/secret/02.ans",
                                             "data/secret/02.in",
                                             "data/secret/03.ans",
                                             "data/secret/03.in",
                                             "input_validators/pathmax/run",
                                             "input_validators/pathmax/validate",
                                             "output_validators/pathmax/check",
                                             "output_validators/pathmax/run",
                                             "problem.yaml",
                                             "submissions/accepted/model"};
  EXPECT_EQ(names, expected);  // no .testset/, SHA256SUMS or tests.json
  const std::string yaml = files_below(unpacked)["problem.yaml"];
  for (const char *field :
       {"name: \"Path maxima\"", "validation: custom", "time_limit: 2", "memory: 256"})
    EXPECT_NE(yaml.find(field), std::string::npos) << field << "\n" << yaml;
  EXPECT_NE(files_below(unpacked)["input_validators/pathmax/run"].find("--max-n=100"),
            std::string::npos);

  const ProcessRun host = run_program("/bin/sh", {"-c", judge_host}, unpacked);
  EXPECT_EQ(host.out, "in 42\nout 42\nin 42\nout 42\nin 42\nout 42\nwrong 43\n") << host.error;

  // A test spoilt since its build is no package.
  shop.directory.write("p/tests/02.ans", "0\n");
  EXPECT_EQ(shop.run({"pack", "p", "-o", "problem.zip"}).status, 1);
  EXPECT_EQ(shop.run({"pack", "p", "--format=polygon", "-o", "x.zip"}).status, 3);
}

}  // namespace

namespace {

TEST(ProblemFolder, StressFindsAPlantedFaultFromRandomSeedsAndShrinksIt) {
  const ProblemShop shop(small_plan);
  // Values past 32 bits break the planted solution; most instances have some.
  const ProcessRun found = shop.run({"stress", "p", "--solution=" + planted + "/planted_32_bit",
                                     "--gen=--n=20 --t=20 --vmin=-4000000000 --vmax=4000000000",
                                     "--instances=200", "-o", "small.in"});
  ASSERT_EQ(found.status, 0) << found.error;
  EXPECT_NE(found.out.find(": WA; the instance: gen --n=20 --t=20"), std::string::npos)
      << found.out;
  EXPECT_NE(found.error.find("a second"), std::string::npos) << found.error;
  // The shrunk case (shrink keeps only a case that still fails) is smaller than what gen made.
  const std::string small = shop.directory.read("small.in");
  EXPECT_LT(small.size(), 200u) << small;

  // A correct solution: nothing within the budget, status 1.
  const ProcessRun none = shop.run({"stress", "p", "--solution=" + planted + "/planted_correct",
                                    "--instances=20", "-o", "none.in"});
  EXPECT_EQ(none.status, 1) << none.error;
  EXPECT_NE(none.error.find("no failing instance in 20 tried"), std::string::npos) << none.error;
  EXPECT_EQ(shop.directory.read("none.in"), "<none>");
  EXPECT_EQ(shop.run({"stress", "p", "-o", "x.in"}).status, 3);  // no solution
}

}  // namespace
