// The test-set builder when things go wrong around it: a plan line moved by a comment, a stop in
// the first milliseconds of a build that drops tests, a full disk at every point of a growing set
// (on a small tmpfs, where the tests may mount one), DIR the plan's own folder, and records
// from others that name files outside the set; strays, awkward folder names, tests never made,
// and a plan grown past 99 tests.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support.h"
#include "tests/testset_workshop.h"

namespace {

// A plan of `count` tiny generated tests.
std::string tiny_tests(int count) {
  std::string plan;
  for (int i = 1; i <= count; ++i) plan += "gen --n=4 --t=2 --seed=" + std::to_string(i) + "\n";
  return plan;
}

// The manifest agrees with itself and with the files: SHA256SUMS passes `sha256sum -c` and
// lists exactly the files tests.json gives.
void expect_consistent(const std::string &root, const std::string &context) {
  std::ifstream sums(root + "/SHA256SUMS");
  std::vector<std::string> listed;
  for (std::string line; std::getline(sums, line);) listed.push_back(line.substr(66));
  // sha256sum refuses a list with no line: an empty set, which a stop may leave.
  const ProcessRun check = run_program("/usr/bin/sha256sum", {"--quiet", "-c", "SHA256SUMS"}, root);
  if (!listed.empty()) {
    EXPECT_EQ(check.status, 0) << context << ": " << check.out << check.error;
  }
  std::vector<std::string> named;
  const Json document = manifest(root);
  for (const Json &test : document.at("tests"))
    named.insert(named.end(),
                 {test.at("input").get<std::string>(), test.at("answer").get<std::string>()});
  EXPECT_EQ(listed, named) << context;
}

// Moving every test down a line leaves nothing to make, and the manifest, verify and the
// gathered manifest all see the new lines.
TEST(TestsetFaults, MovedPlanLinesAreRefreshed) {
  const Workshop shop(every_kind);
  ASSERT_EQ(shop.run({"build", "plan.txt", "out"}).status, 0);
  shop.directory.write("plan.txt", "# a comment above them all\n" + every_kind);
  const ProcessRun again = shop.run({"build", "plan.txt", "out"});
  ASSERT_EQ(again.status, 0) << again.error;
  EXPECT_EQ(again.error.find(" ok "), std::string::npos) << again.error;
  const int lines[] = {3, 5, 6, 7, 8};
  const auto check_lines = [&](const char *when) {
    const Json document = manifest(shop.directory / "out");
    const Json &tests = document.at("tests");
    ASSERT_EQ(tests.size(), 5u) << when;
    for (std::size_t i = 0; i < tests.size(); ++i)
      EXPECT_EQ(tests[i].at("plan_line").get<std::int64_t>(), lines[i]) << when << " " << i;
  };
  check_lines("built");
  const ProcessRun verify = shop.run({"verify", "--plan=plan.txt", "out"});
  EXPECT_EQ(verify.status, 0) << verify.out;
  ASSERT_EQ(shop.run({"manifest", "out"}).status, 0);
  check_lines("gathered");
}

// A build that drops tests (a shorter plan, then another layout), stopped by SIGTERM at once or
// within its first milliseconds, leaves a manifest that names only files that are there.
TEST(TestsetFaults, AnEarlyStopLeavesAConsistentManifest) {
  const Workshop shop(tiny_tests(30));
  shop.directory.write("short.txt", tiny_tests(3));
  const std::string root = shop.directory / "out";
  for (int delay = 0; delay <= 20; delay += 2) {
    const bool kattis = delay % 4 == 2;
    ASSERT_EQ(shop.run({"build", "plan.txt", "out"}).status, 0) << delay;
    const pid_t build = start_quietly(TESTSET_PATH,
                                      {"build", kattis ? "--layout=kattis" : "--layout=plain",
                                       kattis ? "plan.txt" : "short.txt", "out"},
                                      shop.directory.path());
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    kill(build, SIGTERM);
    int status = 0;
    waitpid(build, &status, 0);
    EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) ||
                (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << delay << ": " << status;
    expect_consistent(root, "stopped after " + std::to_string(delay) + " ms");
  }
}

// A set of 6 tests grown to 20 on a disk with less and less room: at each point the build
// either finishes or fails with status 2 (at gen, the validator, the solver, a record or the
// manifest), and the set stays whole: verify passes once the room is back.
TEST(TestsetFaults, AFullDiskLeavesWholeTests) {
  if (run_program("/usr/bin/unshare", {"-rm", "/bin/true"}, "/").status != 0)
    GTEST_SKIP() << "no mount namespace for a small tmpfs here";
  const Workshop shop(tiny_tests(6));
  shop.directory.write("more.txt", tiny_tests(20));
  // In a mount namespace of its own, on a 256 KiB tmpfs.
  const std::string script =
      "mount -t tmpfs -o size=256k tmpfs disk || exit 99\n"
      "for pages in $(seq 0 30); do\n"
      "  '" TESTSET_PATH
      "' build -j1 plan.txt disk/out >/dev/null 2>&1 || exit 98\n"
      "  room=$(df -B1 --output=avail disk | tail -1)\n"
      "  head -c $((room - pages * 4096)) /dev/zero > disk/filler 2>/dev/null\n"
      "  '" TESTSET_PATH
      "' build -j1 more.txt disk/out >/dev/null 2>error\n"
      "  echo \"$pages $? $(tail -1 error)\"\n"
      "  rm -f disk/filler\n"
      "  '" TESTSET_PATH
      "' verify disk/out | sed \"s/^/$pages /\"\n"
      "done\n";
  fs::create_directory(shop.directory / "disk");
  const ProcessRun run =
      run_program("/usr/bin/unshare", {"-rm", "/bin/sh", "-c", script}, shop.directory.path());
  ASSERT_EQ(run.status, 0) << run.out << run.error;
  std::istringstream lines(run.out);
  int builds = 0, full = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string pages, second;
    words >> pages >> second;
    if (second == "disk/out:") {
      EXPECT_NE(line.find(": all "), std::string::npos) << line;
      continue;
    }
    if (second != "0" && second != "2") {
      ADD_FAILURE() << line;
      continue;
    }
    ++builds;
    if (second == "2") {
      ++full;
      EXPECT_NE(line.find("No space left on device"), std::string::npos) << line;
    }
  }
  EXPECT_EQ(builds, 31) << run.out;
  EXPECT_GT(full, 15) << run.out;
}

// A plan whose folder is DIR: a file line's 02.in is where test 02's input would go. The build is
// refused before anything is written; a file line copying itself as its own test is fine.
TEST(TestsetFaults, KeepsThePlansOwnFiles) {
  const Workshop shop("file 02.in\ngen --n=5 --seed=1\n");
  shop.directory.write("02.in", worked);
  const ProcessRun refused = shop.run({"build", "plan.txt", "."});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.error,
            "plan.txt: line 1: file '02.in' is in . where test 02's input goes: it would be lost; "
            "keep the plan's files apart\n");
  EXPECT_EQ(shop.directory.read("02.in"), worked);
  EXPECT_FALSE(fs::exists(shop.directory / ".testset"));

  const Workshop own("file 01.in\ngen --n=5 --seed=1\n");
  own.directory.write("01.in", worked);
  ASSERT_EQ(own.run({"build", "plan.txt", "."}).status, 0);
  ASSERT_EQ(own.run({"build", "plan.txt", "."}).status, 0);
  EXPECT_EQ(own.directory.read("01.in"), worked);
  // A shorter plan would remove test 02's input, now named by a file line.
  own.directory.write("plan.txt", "file 02.in\n");
  const ProcessRun removal = own.run({"build", "plan.txt", "."});
  EXPECT_EQ(removal.status, 1);
  EXPECT_NE(removal.error.find("where a test made before is removed or renamed"), std::string::npos)
      << removal.error;
}

// A record or a manifest naming a file outside the set is refused: a build leaves the file
// alone, and verify refuses the manifest.
TEST(TestsetFaults, RecordsNamingOutsideFilesAreRefused) {
  const Workshop shop("gen --n=5 --seed=1\ngen --n=6 --seed=2\n");
  ASSERT_EQ(shop.run({"build", "plan.txt", "out"}).status, 0);
  fs::create_directory(shop.directory / "victim");
  shop.directory.write("victim/keep.txt", "mine");
  for (const char *name : {"out/.testset/02.json", "out/tests.json"}) {
    std::string text = shop.directory.read(name);
    text.replace(text.find("\"02.in\""), 7, "\"../victim/keep.txt\"");
    shop.directory.write(name, text);
  }
  const ProcessRun verify = shop.run({"verify", "out"});
  EXPECT_EQ(verify.status, 2);
  EXPECT_NE(verify.error.find("'../victim/keep.txt' is outside the test set's folder"),
            std::string::npos)
      << verify.error;
  shop.directory.write("plan.txt", "gen --n=5 --seed=1\n");
  ASSERT_EQ(shop.run({"build", "--layout=kattis", "plan.txt", "out"}).status, 0);
  EXPECT_EQ(shop.directory.read("victim/keep.txt"), "mine");
  expect_consistent(shop.directory / "out", "kattis");
}

// A manifest cut short, of garbage, or of another shape is refused by each command that reads it
// in one line naming it, status 2; a record cut short is as if missing, and its test is built
// again.
TEST(TestsetFaults, CorruptManifestsAreRefusedInOneLine) {
  const Workshop shop("gen --n=5 --seed=1\ngen --n=6 --seed=2\n");
  ASSERT_EQ(shop.run({"build", "plan.txt", "out"}).status, 0);
  const std::string whole = shop.directory.read("out/tests.json");
  const std::string spoilt[] = {whole.substr(0, whole.size() / 2), std::string("\0\xff{[", 4),
                                "{\"tests\":{\"01\":1}}", "{\"layout\":\"plain\",\"tests\":[3]}"};
  for (const std::string &text : spoilt) {
    shop.directory.write("out/tests.json", text);
    for (const std::vector<std::string> &command :
         std::vector<std::vector<std::string>>{{"verify", "out"},
                                               {"run", "out", "--", "/bin/true"},
                                               {"report", "out", "-o", "page.html"}}) {
      const ProcessRun run = shop.run(command);
      EXPECT_EQ(run.status, 2) << command[0] << ": " << text;
      EXPECT_EQ(run.error.rfind("out/tests.json: cannot be read as a manifest: ", 0), 0u)
          << run.error;
      EXPECT_EQ(std::count(run.error.begin(), run.error.end(), '\n'), 1) << run.error;
    }
  }
  const std::string record = shop.directory.read("out/.testset/02.json");
  shop.directory.write("out/.testset/02.json", record.substr(0, record.size() / 2));
  const ProcessRun again = shop.run({"build", "plan.txt", "out"});
  EXPECT_EQ(again.status, 0) << again.error;
  EXPECT_NE(again.error.find("02 gen --n=6 --seed=2 ... ok"), std::string::npos) << again.error;
  EXPECT_NE(again.error.find("01 gen --n=5 --seed=1 ... up to date"), std::string::npos)
      << again.error;
}

// verify names every file no test owns and fails; build says so too, and takes away what a
// Kattis build wrote once the layout changes.
TEST(TestsetFaults, StraysAreNamed) {
  const Workshop shop("sample gen --n=5 --seed=1\ngen --n=6 --seed=2\n");
  ASSERT_EQ(shop.run({"build", "--layout=kattis", "plan.txt", "out"}).status, 0);
  shop.directory.write("out/data/secret/07.in", worked);
  shop.directory.write("out/problem_statement.tex", "the setter's own");
  ProcessRun verify = shop.run({"verify", "out"});
  EXPECT_EQ(verify.status, 1);
  EXPECT_NE(verify.out.find("data/secret/07.in: no test owns it\n"), std::string::npos)
      << verify.out;
  EXPECT_EQ(verify.out.find("problem_statement"), std::string::npos) << verify.out;
  const ProcessRun again = shop.run({"build", "--layout=kattis", "plan.txt", "out"});
  EXPECT_EQ(again.status, 0);
  EXPECT_NE(again.error.find("testset: out/data/secret/07.in: no test owns it"), std::string::npos)
      << again.error;

  fs::remove(shop.directory / "out/data/secret/07.in");
  ASSERT_EQ(shop.run({"build", "plan.txt", "out"}).status, 0);
  for (const char *gone : {"data", "input_validators", "output_validators", "problem.yaml"})
    EXPECT_FALSE(fs::exists(shop.directory / ("out/" + std::string(gone)))) << gone;
  EXPECT_TRUE(fs::exists(shop.directory / "out/problem_statement.tex"));
  shop.directory.write("out/07.ans", "1\n2");
  // A temporary file a crash left is the builder's own: it goes without a word.
  shop.directory.write("out/.tests.json.tmp-Ab3dEf", "{");
  verify = shop.run({"verify", "out"});
  EXPECT_EQ(verify.status, 1);
  // In the plain layout, every file of the folder is the set's.
  for (const char *stray : {"07.ans", ".tests.json.tmp-Ab3dEf", "problem_statement.tex"})
    EXPECT_NE(verify.out.find(std::string(stray) + ": no test owns it\n"), std::string::npos)
        << verify.out;
  const ProcessRun tidied = shop.run({"build", "plan.txt", "out"});
  EXPECT_EQ(tidied.error.find("tmp-Ab3dEf"), std::string::npos) << tidied.error;
  EXPECT_FALSE(fs::exists(shop.directory / "out/.tests.json.tmp-Ab3dEf"));
  // The plan and its file inputs in the folder are the set's, given the plan.
  const Workshop here("file 'hand made/worked.in'\n");
  ASSERT_EQ(here.run({"build", "plan.txt", "."}).status, 0);
  const ProcessRun planned = here.run({"verify", "--plan=plan.txt", "."});
  EXPECT_EQ(planned.status, 0) << planned.out;
}

// A test never made, as when one command of `commands` was not run, is named by `manifest
// --plan`, with status 1.
TEST(TestsetFaults, ManifestNamesTestsNeverMade) {
  const Workshop shop(tiny_tests(3));
  const ProcessRun commands = shop.run({"commands", "plan.txt", "spread"});
  ASSERT_EQ(commands.status, 0) << commands.error;
  std::istringstream lines(commands.out);
  std::string first, second;
  std::getline(lines, first);
  std::getline(lines, second);
  for (const std::string &command : {first, second})
    ASSERT_EQ(run_program("/bin/sh", {"-c", command}, shop.directory.path()).status, 0);
  EXPECT_EQ(shop.run({"manifest", "spread"}).status, 0);
  const ProcessRun gathered = shop.run({"manifest", "--plan=plan.txt", "spread"});
  EXPECT_EQ(gathered.status, 1);
  EXPECT_EQ(gathered.error,
            "testset: plan.txt: line 3 (test 03): missing: no record of it was taken\n");
}

// Folders whose names a shell or an option reader would take apart: a line end, quotes and
// blanks, a leading '-'. Each command stays one line, and xargs runs them as the README shows.
TEST(TestsetFaults, AwkwardFolderNamesBuildAndSpread) {
  if (access("/usr/bin/bash", X_OK) != 0) GTEST_SKIP() << "no bash for $'...' quoting";
  const Workshop shop(tiny_tests(2));
  for (const std::string folder : {"two\nlines", "it's a \"set\"", "-d"}) {
    const ProcessRun built = shop.run({"build", "--", "plan.txt", folder + " built"});
    EXPECT_EQ(built.status, 0) << built.error;
    const ProcessRun commands = shop.run({"commands", "--", "plan.txt", folder});
    ASSERT_EQ(commands.status, 0) << commands.error;
    EXPECT_EQ(std::count(commands.out.begin(), commands.out.end(), '\n'), 2) << commands.out;
    const ProcessRun spread =
        run_program("/usr/bin/xargs", {"-d", "\\n", "-P2", "-I{}", "bash", "-c", "{}"},
                    shop.directory.path(), commands.out);
    EXPECT_EQ(spread.status, 0) << spread.error;
    const ProcessRun gathered = shop.run({"manifest", "--", folder});
    EXPECT_EQ(gathered.status, 0) << gathered.error;
    expect_consistent(shop.directory / folder, folder);
  }
}

// A test file replaced by a folder is a file that cannot be used: status 2, naming it.
TEST(TestsetFaults, AFolderInPlaceOfATestIsAFileError) {
  const Workshop shop(tiny_tests(2));
  ASSERT_EQ(shop.run({"build", "plan.txt", "out"}).status, 0);
  fs::remove(shop.directory / "out/02.ans");
  fs::create_directory(shop.directory / "out/02.ans");
  const ProcessRun run = shop.run({"build", "plan.txt", "out"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.error.find("testset: plan.txt: line 2 (test 02): out/02.ans: "), std::string::npos)
      << run.error;
  expect_consistent(shop.directory / "out", "a folder");
}

// A 100th test renames 01..99 to 001..099 without making any of them again.
TEST(TestsetFaults, AHundredthTestRenamesWithoutRemaking) {
  const Workshop shop(tiny_tests(99));
  ASSERT_EQ(shop.run({"build", "plan.txt", "out"}).status, 0);
  shop.directory.write("plan.txt", tiny_tests(100));
  const ProcessRun grown = shop.run({"build", "plan.txt", "out"});
  ASSERT_EQ(grown.status, 0) << grown.error;
  EXPECT_EQ(std::count(grown.error.begin(), grown.error.end(), '\n'), 100) << grown.error;
  EXPECT_NE(grown.error.find("] 100 gen --n=4 --t=2 --seed=100 ... ok "), std::string::npos);
  EXPECT_EQ(grown.error.find(" ok ", grown.error.find(" ok ") + 1), std::string::npos)
      << grown.error;
  EXPECT_FALSE(fs::exists(shop.directory / "out/01.in"));
  EXPECT_EQ(shop.directory.read("out/007.in"), generate("--n=4 --t=2 --seed=7"));
  const ProcessRun verify = shop.run({"verify", "--plan=plan.txt", "out"});
  EXPECT_EQ(verify.status, 0) << verify.out;
}

}  // namespace
