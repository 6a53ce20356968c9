// The solver's command line, run as a user runs it: paths and standard streams, refusals that
// name what the user gave, files left untouched by --help and bad options, batches, the trace,
// and inputs that block or stay open.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/reference.h"
#include "tests/support.h"
#include "tests/table.h"

namespace {

using Files = std::map<std::string, std::string>;

const std::string worked = worked_instance();
const std::string cut = worked.substr(0, worked.find("2 3 1") + 3);  // edge 2 of 3 cut

struct CommandCase {
  const char *name;
  std::vector<std::string> arguments;
  Files before;  // the working directory's files before the run
  std::string standard_input;
  int status;
  std::string out;    // the whole of standard output
  std::string error;  // the whole of standard error
  Files after;        // every file of the working directory afterwards
};

Files files_of(const ScratchDirectory &directory) {
  Files files;
  for (const std::string &name : directory.names()) files[name] = directory.read(name);
  return files;
}

ProcessRun run_in(const ScratchDirectory &directory, const std::vector<std::string> &arguments,
                  const std::string &standard_input = "") {
  return run_program(SOLVER_PATH, arguments, directory.path(), standard_input);
}

void PrintTo(const CommandCase &c, std::ostream *os) { *os << c.name; }

const std::string usage_hint = " (see 'solver --help')\n";
const std::string long_path = [] {
  std::string path;
  for (int i = 0; i < 8; ++i) path += std::string(200, 'd') + "/";
  return path + "x.in";
}();

class CommandLineRow : public testing::TestWithParam<CommandCase> {};

TEST_P(CommandLineRow, RunsAsTheRowSays) {
  const CommandCase &c = GetParam();
  ScratchDirectory directory;
  for (const auto &[name, bytes] : c.before) directory.write(name, bytes);
  const ProcessRun run = run_in(directory, c.arguments, c.standard_input);
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.error, c.error);
  EXPECT_EQ(files_of(directory), c.after);
}

const CommandCase command_cases[] = {
    {"IN writes the answer to standard output",
     {"case3.in"},
     {{"case3.in", worked}},
     "",
     0,
     "3\n4",
     "",
     {{"case3.in", worked}}},
    {"- reads standard input", {"-"}, {}, worked, 0, "3\n4", "", {}},
    {"-o alone reads 9.in",
     {"-o", "answer"},
     {{"9.in", worked}},
     "",
     0,
     "",
     "",
     {{"9.in", worked}, {"answer", "3\n4"}}},
    {"--output= with IN",
     {"--output=a.out", "case3.in"},
     {{"case3.in", worked}},
     "",
     0,
     "",
     "",
     {{"case3.in", worked}, {"a.out", "3\n4"}}},
    {"-o - writes standard output",
     {"-o", "-"},
     {{"9.in", worked}},
     "",
     0,
     "3\n4",
     "",
     {{"9.in", worked}}},
    {"a short option's value attached, a long name abbreviated",
     {"-oanswer", "--trace", "t", "-"},
     {},
     worked,
     0,
     "",
     "",
     {{"answer", "3\n4"}, {"t", "1 1 3 1 4 4\n2 2 2 -4 -1 3\n"}}},
    {"-- ends the options", {"--", "-o"}, {{"-o", worked}}, "", 0, "3\n4", "", {{"-o", worked}}},
    {"a refusal names the path given",
     {"./case3.in"},
     {{"case3.in", cut}},
     "",
     1,
     "",
     "./case3.in: the input ends inside edge 2 of 3\n",
     {{"case3.in", cut}}},
    {"a refusal names standard input",
     {"-"},
     {},
     cut,
     1,
     "",
     "standard input: the input ends inside edge 2 of 3\n",
     {}},
    {"a missing input",
     {"nothere.in"},
     {},
     "",
     2,
     "",
     "nothere.in: cannot be opened: No such file or directory\n",
     {}},
    {"a refused run leaves its answer and trace files empty",
     {"-o", "answer", "--trace=t"},
     {{"9.in", cut}, {"answer", "stale"}, {"t", "stale"}},
     "",
     1,
     "",
     "9.in: the input ends inside edge 2 of 3\n",
     {{"9.in", cut}, {"answer", ""}, {"t", ""}}},
    {"a failed trace leaves no answer on standard output",
     {"--trace=/dev/full", "-"},
     {},
     worked,
     2,
     "",
     "/dev/full: cannot be written: No space left on device\n",
     {}},
    {"a trace where the answer goes",
     {"-o", "same", "--trace=./same", "case3.in"},
     {{"case3.in", worked}},
     "",
     2,
     "",
     "./same: is where the answer goes (same): a trace needs a file of its own\n",
     {{"case3.in", worked}, {"same", ""}}},
    {"a trace into 9.out",
     {"--trace=9.out"},
     {{"9.in", worked}},
     "",
     2,
     "",
     "9.out: is where the answer goes (9.out): a trace needs a file of its own\n",
     {{"9.in", worked}, {"9.out", ""}}},
    {"a path longer than any message buffer",
     {long_path},
     {},
     "",
     2,
     "",
     long_path + ": cannot be opened: No such file or directory\n",
     {}},
    {"an empty option value",
     {"--trace=", "-"},
     {},
     worked,
     3,
     "",
     "solver: option '--trace' needs a value that is not empty" + usage_hint,
     {}},
    {"an empty operand",
     {""},
     {},
     "",
     3,
     "",
     "solver: an empty argument names nothing" + usage_hint,
     {}},
    {"--version abbreviated", {"--vers"}, {}, "", 0, version_text("solver"), "", {}},
    {"the output is the input itself",
     {"-o", "case3.in", "case3.in"},
     {{"case3.in", worked}},
     "",
     2,
     "",
     "case3.in: is the input case3.in itself, and is left as it is\n",
     {{"case3.in", worked}}},
    {"an unknown option touches no file",
     {"--frobnicate"},
     {{"9.in", worked}, {"9.out", "stale"}},
     "",
     3,
     "",
     "solver: unknown option '--frobnicate'" + usage_hint,
     {{"9.in", worked}, {"9.out", "stale"}}},
    {"a missing value",
     {"-o"},
     {{"9.in", worked}},
     "",
     3,
     "",
     "solver: option '-o' needs a value (-o FILE)" + usage_hint,
     {{"9.in", worked}}},
    {"a flag given a value",
     {"--help=me"},
     {},
     "",
     3,
     "",
     "solver: option '--help' takes no value" + usage_hint,
     {}},
    {"an ambiguous abbreviation",
     {"--out=x"},
     {},
     "",
     3,
     "",
     "solver: option '--out' is ambiguous; possibilities: '--output' '--out-dir'" + usage_hint,
     {}},
    {"several inputs without --out-dir",
     {"a.in", "b.in"},
     {},
     "",
     3,
     "",
     "solver: several inputs need --out-dir, one answer file each" + usage_hint,
     {}},
    {"--jobs without --out-dir",
     {"--jobs=2", "a.in"},
     {},
     "",
     3,
     "",
     "solver: --jobs applies to a batch, given with --out-dir" + usage_hint,
     {}},
    {"--jobs out of range",
     {"--out-dir=d", "-j", "0", "a.in"},
     {},
     "",
     3,
     "",
     "solver: option '--jobs' needs a whole number from 1 to 1024, not '0'" + usage_hint,
     {}},
    {"--threads out of range",
     {"--threads=0"},
     {{"9.in", worked}},
     "",
     3,
     "",
     "solver: option '--threads' needs a whole number from 1 to 1024, not '0'" + usage_hint,
     {{"9.in", worked}}},
    {"one thread",
     {"--threads=1"},
     {{"9.in", worked}},
     "",
     0,
     "",
     "",
     {{"9.in", worked}, {"9.out", "3\n4"}}},
    {"answer and trace both on standard output",
     {"--trace=-", "-"},
     {},
     worked,
     3,
     "",
     "solver: the answer and the trace cannot both go to standard output" + usage_hint,
     {}},
    {"--version touches no file",
     {"--version"},
     {{"9.out", "stale"}},
     "",
     0,
     version_text("solver"),
     "",
     {{"9.out", "stale"}}},
    {"a line end in a file name is shown escaped",
     {"two\nlines.in"},
     {},
     "",
     2,
     "",
     "two\\nlines.in: cannot be opened: No such file or directory\n",
     {}},
};
INSTANTIATE_TEST_SUITE_P(PathsStreamsAndRefusals, CommandLineRow, testing::ValuesIn(command_cases),
                         RowName());

TEST(CommandLine, HelpListsTheOptionsAndTouchesNoFile) {
  ScratchDirectory directory;
  directory.write("9.in", worked);
  const ProcessRun run = run_in(directory, {"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.out.rfind("Usage: solver [OPTION]... [IN]\n", 0), 0u) << run.out;
  for (const char *option :
       {"--output=FILE", "--trace=FILE", "--out-dir=DIR", "--jobs=N", "--threads=N"})
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  EXPECT_EQ(files_of(directory), (Files{{"9.in", worked}}));
  const ProcessRun full =
      run_program(SOLVER_PATH, {"--help"}, directory.path(), "", {}, Sink::full_disk);
  EXPECT_EQ(full.status, 2);
  EXPECT_EQ(full.error, "standard output: cannot be written: No space left on device\n");
}

// Each instance is answered in its own file; the bad one is named, and the others go on.
TEST(CommandLine, BatchSolvesEveryInstanceItCan) {
  const std::string generated = generate("--n=40 --t=30 --seed=5");
  for (const char *jobs : {"--jobs=1", "--jobs=3"}) {
    ScratchDirectory directory;
    directory.write("a.in", worked);
    directory.write("b.in", cut);
    directory.write("c", generated);
    const ProcessRun run =
        run_in(directory, {"--out-dir=answers", jobs, "a.in", "b.in", "c", "missing.in"});
    EXPECT_EQ(run.status, 2) << jobs;
    EXPECT_EQ(run.out, "") << jobs;
    EXPECT_EQ(directory.read("answers/a.out"), "3\n4") << jobs;
    EXPECT_EQ(directory.read("answers/b.out"), "") << jobs;
    EXPECT_EQ(directory.read("answers/c.out"), model_answer(generated)) << jobs;
    std::vector<std::string> lines;
    std::smatch line;
    for (std::string rest = run.error; std::regex_search(rest, line, std::regex("[^\n]*\n"));
         rest = line.suffix())
      lines.push_back(line.str());
    std::sort(lines.begin(), lines.end());
    ASSERT_EQ(lines.size(), 4u) << run.error;
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("a\\.in: ok [0-9]+\\.[0-9]{3} s\n")))
        << lines[0];
    EXPECT_EQ(lines[1], "b.in: the input ends inside edge 2 of 3\n");
    EXPECT_TRUE(std::regex_match(lines[2], std::regex("c: ok [0-9]+\\.[0-9]{3} s\n"))) << lines[2];
    EXPECT_EQ(lines[3], "missing.in: cannot be opened: No such file or directory\n");
    // An input that cannot be opened (a pattern that matched nothing) leaves no answer file.
    EXPECT_EQ(directory.read("answers/missing.out"), "<none>") << jobs;
  }
}

TEST(CommandLine, BatchRefusesWhatItCannotFollow) {
  ScratchDirectory directory;
  directory.write("a", worked);
  directory.write("a.out", worked);
  ASSERT_EQ(symlink("a", (directory / "link.out").c_str()), 0);
  const Files before = files_of(directory);
  const std::string hint = " (see 'solver --help')\n";
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string error;
  } cases[] = {
      {{"--out-dir=d", "x/a.in", "y/a.in"},
       3,
       "solver: two inputs would share the answer file d/a.out" + hint},
      {{"--out-dir=.", "a.out", "a"},
       2,
       "./a.out: is the input a.out itself, and is left as it is\n"},
      // The answer file is a link to an input: refused as -o refuses it, before any solve.
      {{"--out-dir=.", "a", "link.in"},
       2,
       "./link.out: is the input a itself, and is left as it is\n"},
      {{"--out-dir=d", "sub/"}, 3, "solver: the input sub/ names no file" + hint},
      {{"--out-dir=d", "-"}, 3, "solver: a batch reads files, not standard input" + hint},
      {{"--out-dir=d"}, 3, "solver: --out-dir needs at least one input" + hint},
      {{"--out-dir=d", "-o", "x", "a.in"},
       3,
       "solver: --out-dir names every answer file itself: it takes neither --output nor --trace" +
           hint},
  };
  for (const auto &c : cases) {
    const ProcessRun run = run_in(directory, c.arguments);
    EXPECT_EQ(run.status, c.status) << c.error;
    EXPECT_EQ(run.error, c.error);
    EXPECT_EQ(files_of(directory), before) << c.error;
  }
}

// The trace against the model's own, operation by operation, wrapping included.
TEST(CommandLine, TraceFollowsTheModelLineByLine) {
  for (const char *options :
       {"--n=30 --t=60 --vmin=-1000 --vmax=1000 --seed=3",
        "--n=25 --t=60 --vmin=-9223372036854775808 --vmax=9223372036854775807 "
        "--zmin=-9223372036854775808 --zmax=9223372036854775807 --seed=4"}) {
    const std::string instance = generate(options);
    std::string expected_trace;
    const std::string expected = model_answer(instance, &expected_trace);
    ScratchDirectory directory;
    const ProcessRun run = run_in(directory, {"--trace=trace", "-"}, instance);
    EXPECT_EQ(run.status, 0) << options;
    EXPECT_EQ(run.out, expected) << options;
    EXPECT_EQ(directory.read("trace"), expected_trace) << options;
  }
}

// A trace on standard output streams: a run refused part-way through the operations may have
// printed some of its lines, but only lines of the whole trace, in order.
TEST(CommandLine, StreamedTraceOfAFailedRunIsAPrefix) {
  const std::string instance = generate("--n=100 --t=5000 --seed=2");
  std::string whole_trace;
  model_answer(instance, &whole_trace);
  const std::string cut_instance = instance.substr(0, instance.size() * 9 / 10);
  ScratchDirectory directory;
  directory.write("cut.in", cut_instance);
  const ProcessRun run = run_in(directory, {"--trace=-", "-o", "answer", "cut.in"});
  EXPECT_EQ(run.status, 1) << run.error;
  EXPECT_EQ(directory.read("answer"), "");
  EXPECT_LT(run.out.size(), whole_trace.size());
  EXPECT_EQ(whole_trace.compare(0, run.out.size(), run.out), 0) << "not a prefix of the trace";
  EXPECT_TRUE(run.out.empty() || run.out.back() == '\n');
}

// A "9.in" that is a FIFO blocks at open until a writer comes; by then no earlier answer may be
// left in "9.out", so that a run killed while it waits leaves none.
TEST(CommandLine, OutputIsTruncatedBeforeABlockingInputOpens) {
  ScratchDirectory directory;
  directory.write("9.out", "3\n4");
  ASSERT_EQ(mkfifo((directory / "9.in").c_str(), 0600), 0);
  bool truncated_while_waiting = false;
  std::thread writer([&] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!truncated_while_waiting && std::chrono::steady_clock::now() < deadline) {
      truncated_while_waiting = directory.read("9.out").empty();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const int fifo = open((directory / "9.in").c_str(), O_WRONLY);
    if (::write(fifo, worked.data(), worked.size()) < 0) ADD_FAILURE() << "cannot write the FIFO";
    close(fifo);
  });
  const ProcessRun run = run_in(directory, {});
  writer.join();
  EXPECT_TRUE(truncated_while_waiting);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(directory.read("9.out"), "3\n4");
}

// Starts the solver with `arguments` in `directory`; `arrange` runs in the child just before
// the program starts (its descriptors, its signals).
pid_t start_solver(const std::vector<std::string> &arguments, const std::string &directory,
                   const std::function<void()> &arrange = {}) {
  std::vector<char *> argv = {const_cast<char *>(SOLVER_PATH)};
  for (const std::string &argument : arguments)
    argv.push_back(const_cast<char *>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (arrange) arrange();
    if (chdir(directory.c_str()) == 0) execv(SOLVER_PATH, argv.data());
    _exit(127);
  }
  return child;
}

// Waits for `child` for up to 20 seconds, and kills it when it has not ended by then; `raw`
// gets its wait status. Returns whether it ended by itself.
bool ended_in_time(pid_t child, int &raw) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (waitpid(child, &raw, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &raw, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

bool succeeded(int raw) { return WIFEXITED(raw) && WEXITSTATUS(raw) == 0; }

// A writer that has sent the whole instance but keeps its end of the pipe open: the answer must
// come without waiting for the end of the input, once the last number has ended.
TEST(CommandLine, AnswersAPipeHeldOpen) {
  int input[2], answer[2];
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(pipe(answer), 0);
  ScratchDirectory directory;
  const pid_t child = start_solver({"-"}, directory.path(), [&] {
    dup2(input[0], 0);
    dup2(answer[1], 1);
    for (int descriptor : {input[0], input[1], answer[0], answer[1]}) close(descriptor);
  });
  close(input[0]);
  close(answer[1]);
  ASSERT_EQ(::write(input[1], worked.data(), worked.size()), static_cast<ssize_t>(worked.size()));
  int raw = 0;
  const bool ended = ended_in_time(child, raw);
  close(input[1]);
  char bytes[16];
  const ssize_t got = ::read(answer[0], bytes, sizeof bytes);
  close(answer[0]);
  ASSERT_TRUE(ended) << "the solver waited for the writer to close the pipe";
  EXPECT_TRUE(succeeded(raw));
  EXPECT_EQ(std::string(bytes, got > 0 ? got : 0), "3\n4");
}

// `solver b.in >> b.in` and `solver - < b.in >> b.in`: standard output is the input itself, and
// the answer would be appended to the instance.
TEST(CommandLine, RefusesStandardOutputThatIsTheInput) {
  const struct {
    std::vector<std::string> arguments;
    std::string error;
  } cases[] = {
      {{"b.in"}, "standard output: is the input b.in itself, and is left as it is\n"},
      {{"-"}, "standard output: is the input standard input itself, and is left as it is\n"},
  };
  for (const auto &c : cases) {
    ScratchDirectory directory;
    directory.write("b.in", worked);
    int error[2];
    ASSERT_EQ(pipe(error), 0);
    const std::string input = directory / "b.in";
    const pid_t child = start_solver(c.arguments, directory.path(), [&] {
      dup2(open(input.c_str(), O_RDONLY), 0);
      dup2(open(input.c_str(), O_WRONLY | O_APPEND), 1);
      dup2(error[1], 2);
    });
    close(error[1]);
    char bytes[256];
    const ssize_t got = ::read(error[0], bytes, sizeof bytes);
    close(error[0]);
    int raw = 0;
    ASSERT_TRUE(ended_in_time(child, raw));
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 2) << c.error;
    EXPECT_EQ(std::string(bytes, got > 0 ? got : 0), c.error);
    EXPECT_EQ(directory.read("b.in"), worked) << c.error;
  }
}

// `solver IN | true`: a reader that has gone ends the solver by SIGPIPE, silently, as it ends a
// Unix filter.
TEST(CommandLine, ClosedPipeOnStandardOutputEndsBySignal) {
  ScratchDirectory directory;
  directory.write("a.in", worked);
  int answer[2], error[2];
  ASSERT_EQ(pipe(answer), 0);
  ASSERT_EQ(pipe(error), 0);
  close(answer[0]);
  const pid_t child = start_solver({"a.in"}, directory.path(), [&] {
    signal(SIGPIPE, SIG_DFL);
    dup2(answer[1], 1);
    dup2(error[1], 2);
  });
  close(answer[1]);
  close(error[1]);
  char bytes[256];
  const ssize_t got = ::read(error[0], bytes, sizeof bytes);
  close(error[0]);
  int raw = 0;
  ASSERT_TRUE(ended_in_time(child, raw));
  EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == SIGPIPE) << raw;
  EXPECT_EQ(std::string(bytes, got > 0 ? got : 0), "");
}

// Started with SIGCHLD ignored (as some harnesses do), a batch must still see its children end.
TEST(CommandLine, BatchEndsWithChildSignalsIgnored) {
  ScratchDirectory directory;
  directory.write("a.in", worked);
  const pid_t child = start_solver({"--out-dir=answers", "a.in"}, directory.path(),
                                   [] { signal(SIGCHLD, SIG_IGN); });
  int raw = 0;
  ASSERT_TRUE(ended_in_time(child, raw));
  EXPECT_TRUE(succeeded(raw));
  EXPECT_EQ(directory.read("answers/a.out"), "3\n4");
}

// The first child of `parent`, 0 when it has none.
pid_t child_of(pid_t parent) {
  std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) +
                         "/children");
  pid_t child = 0;
  children >> child;
  return child;
}

// Whether `process` still runs: it exists and is not a zombie waiting to be reaped.
bool runs(pid_t process) {
  std::ifstream status("/proc/" + std::to_string(process) + "/stat");
  std::string pid, name, state;
  return static_cast<bool>(status >> pid >> name >> state) && state != "Z";
}

// A batch that is stopped part-way takes its solves with it and leaves no earlier answer.
TEST(CommandLine, StoppedBatchLeavesNoAnswerAndNoSolve) {
  ScratchDirectory directory;
  ASSERT_EQ(mkfifo((directory / "a.in").c_str(), 0600), 0);  // blocks its solve at open
  directory.write("b.in", worked);
  ASSERT_EQ(mkdir((directory / "answers").c_str(), 0755), 0);
  directory.write("answers/a.out", "3\n4");
  directory.write("answers/b.out", "3\n4");
  const pid_t batch =
      start_solver({"--out-dir=answers", "--jobs=1", "a.in", "b.in"}, directory.path());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  pid_t solve = 0;
  while ((solve = child_of(batch)) == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  kill(batch, SIGTERM);
  int raw = 0;
  waitpid(batch, &raw, 0);
  ASSERT_NE(solve, 0) << "the batch started no solve";
  while (runs(solve) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const bool outlived = runs(solve);
  if (outlived) kill(solve, SIGKILL);
  EXPECT_FALSE(outlived) << "a solve outlived its batch";
  EXPECT_EQ(directory.read("answers/a.out"), "");
  EXPECT_EQ(directory.read("answers/b.out"), "");
}

// A refused run must not block on emptying an answer that is a FIFO whose reader has gone.
TEST(CommandLine, RefusalWithAFifoForAnswerEnds) {
  ScratchDirectory directory;
  directory.write("bad.in", cut);
  ASSERT_EQ(mkfifo((directory / "answer").c_str(), 0600), 0);
  std::thread reader([&] {
    const int fifo = open((directory / "answer").c_str(), O_RDONLY);
    char bytes[64];
    while (::read(fifo, bytes, sizeof bytes) > 0) {
    }
    close(fifo);
  });
  const pid_t child = start_solver({"-o", "answer", "bad.in"}, directory.path());
  int raw = 0;
  const bool ended = ended_in_time(child, raw);
  // Should the solver never have opened it, the reader is released: a writer that comes and goes.
  const int release = open((directory / "answer").c_str(), O_WRONLY | O_NONBLOCK);
  if (release >= 0) close(release);
  reader.join();
  ASSERT_TRUE(ended) << "the refused run hung";
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1);
}

}  // namespace
