// `testset run` when a solution or the world misbehaves: a stop with runs in progress, an
// answer that is no regular file or lies outside the run's folder, a test set rewritten under
// the runner, a program that cannot start, memory spent in every way, a standard error full of
// bytes, a fractional time limit and the descriptors a run sees.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/runner_set.h"
#include "tests/support.h"
#include "tools/common/process.h"

namespace {

namespace fs = std::filesystem;

const std::string built = PLANTED_DIR;
const std::string correct = built + "/planted_correct";

class Faults : public BuiltTestSet {
 protected:
  static void SetUpTestSuite() {
    build_set(
        "gen --n=30 --t=30 --seed=1\ngen --n=20 --t=20 --seed=2\ngen --n=25 --t=25 --seed=3\n");
  }
  // A copy of the test set that a test may spoil.
  static std::string copy_of_set(const ScratchDirectory &into) {
    const std::string copy = into / "tests";
    fs::copy(tests(), copy, fs::copy_options::recursive);
    return copy;
  }
};

std::vector<std::string> shell(const std::string &script) { return {"/bin/sh", "-c", script}; }

// `testset run` with TMPDIR set to `temporary`, so that what it leaves there can be seen.
ProcessRun run_in(const std::string &temporary, const std::vector<std::string> &options,
                  const std::vector<std::string> &command, const std::string &tests) {
  std::vector<std::string> arguments = {"TMPDIR=" + temporary, TESTSET_PATH, "run"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.push_back(tests);
  arguments.push_back("--");
  arguments.insert(arguments.end(), command.begin(), command.end());
  return run_program("/usr/bin/env", arguments, "/");
}

std::vector<int> numbers_in(const std::string &path) {
  std::ifstream file(path);
  std::vector<int> numbers;
  for (int number; file >> number;) numbers.push_back(number);
  return numbers;
}

bool gone(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string state;
  std::getline(stat, state);
  return state.empty() || state.compare(state.rfind(')'), 3, ") Z") == 0;
}

// Ctrl-C, SIGTERM or SIGHUP with two runs going, each of which has left processes in its group,
// in a session of their own and orphaned: the runner ends every one of them, removes its
// scratch folders, says so, and ends by the signal.
TEST_F(Faults, AStopEndsEveryRunAndRemovesItsFoldersFirst) {
  for (const int stop : {SIGINT, SIGTERM, SIGHUP}) {
    ScratchDirectory temporary, records;
    const std::string record = records / "pids", sleeper = built + "/planted_sleeper";
    const std::string script = "echo $$ >> " + record + "; " + sleeper + " session " + record +
                               "; " + sleeper + " orphan " + record + "; sleep 1000 & echo $! >> " +
                               record + "; wait";
    const pid_t runner = fork();
    if (runner == 0) {
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      for (const int each : {SIGINT, SIGTERM, SIGHUP}) signal(each, SIG_DFL);
      const int errors = open((records / "errors").c_str(), O_WRONLY | O_CREAT, 0600);
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 1);
      dup2(errors, 2);
      setenv("TMPDIR", temporary.path().c_str(), 1);
      execl(TESTSET_PATH, "testset", "run", "-j2", "--time-limit=100", tests().c_str(), "--",
            "/bin/sh", "-c", script.c_str(), nullptr);
      _exit(127);
    }
    // Waits, without a time limit of its own, for both runs to have left all four.
    while (numbers_in(record).size() < 8)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(runner, stop);
    int status = 0;
    waitpid(runner, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == stop) << stop << ": " << status;
    for (const int pid : numbers_in(record)) EXPECT_TRUE(gone(pid)) << stop << ": " << pid;
    EXPECT_EQ(temporary.names(), std::vector<std::string>{}) << stop;
    EXPECT_NE(
        records.read("errors").find("testset: stopped after 0 of 3 tests; every run has ended"),
        std::string::npos)
        << records.read("errors");
  }
}

// What a run leaves in place of its answer is looked at where it is: never opened through a
// link, never waited on, never created; a folder it took the rights of is read all the same, and
// every scratch folder goes whatever modes it was left with.
TEST_F(Faults, TheAnswerIsLookedAtInTheRunsFolderOnly) {
  const std::string set = tests();
  const struct {
    std::string script;
    bool stdio;
    const char *expected;
  } rows[] = {
      {"mkfifo 9.out", false, "01: PE, "},
      {"mkfifo 9.out", false, "9.out is a FIFO, judged as an empty answer: presentation error"},
      {"ln -s " + set + "/01.ans 9.out", false, "9.out is a symbolic link, judged as an empty"},
      {"ln -s " + set + "/made 9.out", false, "9.out is a symbolic link, judged as an empty"},
      {"mkdir 9.out", false, "9.out is a folder, judged as an empty answer"},
      {"rm ../output && mkfifo ../output", true, "its standard output is a FIFO, judged as"},
      {correct + " && chmod 000 9.out .. .", false, "3 tests: 3 OK"},
  };
  for (const auto &row : rows) {
    ScratchDirectory temporary;
    const ProcessRun run =
        run_in(temporary.path(),
               row.stdio ? std::vector<std::string>{"--stdio"} : std::vector<std::string>{},
               shell(row.script), set);
    EXPECT_NE(run.out.find(row.expected), std::string::npos) << row.script << ":\n" << run.out;
    EXPECT_EQ(temporary.names(), std::vector<std::string>{}) << row.script;
  }
  EXPECT_FALSE(fs::exists(set + "/made"));
}

// The manifest's digests are held to when each run is judged: answers rewritten by the run, or
// an input changed before it, make a FAIL that names the file, never an OK.
TEST_F(Faults, ATestSetChangedUnderTheRunnerFails) {
  ScratchDirectory first, second;
  const std::string rewritten = copy_of_set(first);
  const ProcessRun tampered = run_on(
      {}, shell("for f in " + rewritten + "/*.ans; do echo 1 2 > $f; done; echo 1 2 > 9.out"),
      rewritten);
  EXPECT_EQ(tampered.status, 1);
  EXPECT_NE(tampered.out.find("01: FAIL, "), std::string::npos) << tampered.out;
  EXPECT_NE(
      tampered.out.find(rewritten + "/01.ans: is not the file whose sha256 the manifest holds: the "
                                    "test set is broken"),
      std::string::npos)
      << tampered.out;
  EXPECT_NE(tampered.out.find("3 tests: 3 FAIL"), std::string::npos);

  const std::string changed = copy_of_set(second);
  std::ofstream(changed + "/02.in", std::ios::app) << " ";
  const ProcessRun input = run_on({}, {correct}, changed);
  EXPECT_EQ(input.status, 1);
  EXPECT_NE(input.out.find("02: FAIL, "), std::string::npos) << input.out;
  EXPECT_NE(input.out.find(changed + "/02.in: is not the file whose sha256"), std::string::npos);
  EXPECT_NE(input.out.find("3 tests: 2 OK, 1 FAIL"), std::string::npos) << input.out;
}

// A program that cannot start is no solution that fails: status 2 with the reason, whatever
// --expect says.
TEST_F(Faults, AProgramThatCannotStartIsRefused) {
  ScratchDirectory programs;
  programs.write("lost", "#!/no/such/interpreter\n");
  programs.write("garbage", "\x01\x02garbage\n");
  const struct {
    const char *program, *message;
  } rows[] = {
      {"lost",
       "lost: cannot be run: No such file or directory (the interpreter its #! line names "
       "is not there)\n"},
      {"garbage", "garbage: cannot be run: Exec format error\n"},
  };
  for (const auto &row : rows) {
    fs::permissions(programs / row.program, fs::perms::owner_all);
    for (const char *expect : {"--expect=ok", "--expect=re"}) {
      const ProcessRun run = run_on({expect}, {programs / row.program}, tests());
      EXPECT_EQ(run.status, 2) << row.program << " " << expect;
      EXPECT_EQ(run.error, programs / row.message) << row.program;
    }
  }
}

// Memory: one thread starts under the default limits; an allocation that fails, static data
// over the limit and a peak over it with the stack counted are MLE, each saying why.
TEST_F(Faults, MemoryVerdictsSayWhy) {
  const std::string ways = built + "/planted_memory_ways";
  const struct {
    std::vector<std::string> options, command;
    const char *expected;
  } rows[] = {
      {{}, {ways, "thread"}, "3 tests: 3 OK"},
      {{"--memory-limit=128"}, {ways, "allocation"}, "an allocation failed at the 128.0 MB limit"},
      {{"--memory-limit=128"},
       {built + "/planted_static_hoard"},
       "its static data alone take 512.0 MB, over the 128.0 MB limit (signal 11 (SIGSEGV))"},
      {{"--memory-limit=128", "--stack-limit=512"},
       {ways, "stack", "200"},
       ", reached the 128.0 MB limit"},
  };
  for (const auto &row : rows) {
    const ProcessRun run = run_on(row.options, row.command, tests());
    EXPECT_NE(run.out.find(row.expected), std::string::npos) << row.command.back() << ":\n"
                                                             << run.out;
    if (std::string(row.expected).find("OK") == std::string::npos) {
      EXPECT_NE(run.out.find("3 tests: 3 MLE"), std::string::npos) << run.out;
    }
  }
}

// A runner that holds much memory itself (shrink in the sanitizer build holds hundreds of
// megabytes) lends it to each child until the child execs, and the kernel counts that into the
// child's peak: a small program must never be charged with it.
TEST(RunnerMemory, ItsOwnPeakIsNotTheProgramsOne) {
  std::vector<char> held(96 << 20);
  std::fill(held.begin(), held.end(), 1);
  ChildRun run;
  run.argv = {"/bin/true"};
  for (int k = 0; k < 50; ++k) {
    const ChildExit exit = run_child(run);
    ASSERT_EQ(exit.status, 0) << exit.errors;
    EXPECT_LE(exit.peak_kilobytes, exit.borrowed_kilobytes) << "run " << k;
  }
  EXPECT_EQ(held[held.size() / 2], 1);
}

// What a failed run wrote on standard error comes to one printable line: the first line that
// is not empty and the last, control bytes escaped, what is no UTF-8 shown as bytes, a long line
// cut; a program of the other convention is told of --stdio.
TEST_F(Faults, TheDetailIsOnePrintableLine) {
  const struct {
    std::vector<std::string> command;
    const char *expected;
  } rows[] = {
      {shell(
           "printf '\\n  \\nfirst \\033[31m\\377 \\303\\251\\nmiddle\\nlast words\\n' >&2; exit 3"),
       "01: RE, "},
      {shell(
           "printf '\\n  \\nfirst \\033[31m\\377 \\303\\251\\nmiddle\\nlast words\\n' >&2; exit 3"),
       ", exit status 3: first \\x1b[31m\\xff \xc3\xa9 ... last words (it never read 9.in"},
      {shell("cat 9.in >/dev/null; printf 'only one' >&2; kill -SEGV $$"),
       ", signal 11 (SIGSEGV): only one\n"},
      {{correct, "--stdio"},
       " (it never read 9.in and wrote no 9.out; a program that reads standard input is run "
       "with --stdio)\n"},
  };
  for (const auto &row : rows) {
    const ProcessRun run = run_on({}, row.command, tests());
    EXPECT_NE(run.out.find(row.expected), std::string::npos) << row.expected << "\n" << run.out;
  }
  // A long line is cut at a character's end: after 'a', and after the two bytes of an e-acute
  // that a cut at a byte count would split, one 'a' coming first.
  const struct {
    const char *character, *cut_after;
  } long_lines[] = {{"a", "aaa..."}, {"\\303\\251", "\xc3\xa9\xc3\xa9..."}};
  for (const auto &row : long_lines) {
    const ProcessRun run = run_on(
        {},
        shell(std::string("cat 9.in >/dev/null; printf a; for k in $(seq 300); do printf '") +
              row.character + "'; done >&2; exit 3"),
        tests());
    std::istringstream lines(run.out);
    std::string first;
    std::getline(lines, first);
    EXPECT_LT(first.size(), 250u) << first;
    EXPECT_EQ(first.find("never read"), std::string::npos) << first;
    const std::string cut = row.cut_after;
    EXPECT_EQ(first.substr(first.size() - cut.size()), cut) << first;
  }
}

// A time limit of a fraction of a second is held to that fraction, not rounded to a second. (On
// a loaded machine the wall time, three times the limit, may run out first.)
TEST_F(Faults, AFractionalTimeLimitIsHeld) {
  const ProcessRun run =
      run_on({"--time-limit=0.3"}, shell("cat 9.in >/dev/null; while :; do :; done"), tests());
  const std::regex held(
      "0[1-3]: TLE, (0\\.[3-8][0-9] s, .*, CPU time over the 0\\.3 s limit|.*, wall time over 3 "
      "times the 0\\.3 s limit, killed)");
  std::istringstream lines(run.out);
  std::string line;
  for (int k = 0; k < 3 && std::getline(lines, line); ++k)
    EXPECT_TRUE(std::regex_match(line, held)) << line;
  EXPECT_NE(run.out.find("3 tests: 3 TLE"), std::string::npos) << run.out;
}

// A run sees its three standard streams and no other descriptor of the runner's.
TEST_F(Faults, ARunSeesOnlyItsStandardStreams) {
  const ProcessRun run = run_on(
      {},
      shell("for d in 3 4 5 6 7 8 9 10; do [ -e /proc/$$/fd/$d ] && exit 9; done; exec " + correct),
      tests());
  EXPECT_EQ(run.status, 0) << run.out;
}

}  // namespace
