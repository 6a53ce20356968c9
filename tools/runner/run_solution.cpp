// The runner's options and the body of a run over a test set; the runs themselves dominate.
#include "tools/runner/run_solution.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "io/fail.h"
#include "tools/common/stop.h"
#include "tools/runner/report.h"
#include "tools/runner/static_memory.h"

// Declares the options for running a solution, turns them into settings and drives a whole run
// from them. run_solution checks the expectation first, then has runner_settings resolve the
// program and the limits, registers a stop message, and passes the tests to run_tests. Each
// finished test comes back through a callback that prints it; the full vector then decides the
// expectation, the closing report and the exit status. Bad values are refused before any test
// starts.
const std::vector<KnownOption> limit_options = {{"stdio", 0, nullptr},
                                                {"time-limit", 0, "SECONDS"},
                                                {"memory-limit", 0, "MB"},
                                                {"stack-limit", 0, "MB"},
                                                {"output-limit", 0, "MB"}};

// The defaults and the factor for wall time are written out as plain text, so a change to the
// limits has to be made here as well.
const char *const limit_help =
    "      --stdio           the input on standard input and the answer on standard\n"
    "                        output, instead of the files 9.in and 9.out\n"
    "      --time-limit=SECONDS\n"
    "                        CPU time of it and the children it waits for (fractions\n"
    "                        allowed, held as given; default 2); wall time is capped\n"
    "                        at 3 times it\n"
    "      --memory-limit=MB\n"
    "                        memory it may write to (RLIMIT_DATA; default 256)\n"
    "      --stack-limit=MB  its main thread's stack (default: a quarter of the\n"
    "                        memory limit: each thread it starts reserves that much\n"
    "                        of the memory limit for its own stack)\n"
    "      --output-limit=MB\n"
    "                        the largest file it may write (default 64)\n"
    "\n"
    "Each run works in a fresh, empty folder of its own holding a copy of the input,\n"
    "in a process group of its own that is killed when the run ends, with whatever\n"
    "else it left behind. Peak memory is the largest resident set of it and of the\n"
    "children it waited for. This is for the setter's own programs: it is no\n"
    "sandbox, and a program given to it can still reach any file the user can.\n";

// An entry holds the long name, the short letter or 0, and the value's placeholder, or nullptr for
// a flag. The names are looked up again as strings through line.last(), so both places must agree.
const std::vector<KnownOption> report_options = {
    {"jobs", 'j', "N"}, {"json", 0, nullptr}, {"expect", 0, "VERDICT"}};

const char *const report_help =
    "  -j, --jobs=N          run N tests at once (default 1: fairest for timings)\n"
    "      --json            print the results as one JSON object on standard\n"
    "                        output; the line per test goes to standard error\n"
    "      --expect=VERDICT  what the solution should get: ok (every test OK), or\n"
    "                        wa, pe, tle, mle, ole, re, fail (at least one test with\n"
    "                        it)\n"
    "\n"
    "Verdicts: OK, WA, PE (from the checker), TLE, MLE (its peak, stack included,\n"
    "reached the limit; or it failed on a failed allocation, on static data over the\n"
    "limit, or with its peak within 10% of it), OLE, RE, FAIL (the checker could not\n"
    "judge, or a test's file is not the one the manifest's sha256 names).\n";

namespace {

// Lets strtod do the parsing and narrows what it accepts: "1.5", ".5" and "2e1" pass, while " 2",
// "+2", "nan" and "2s" are refused.
double seconds_value(const GivenOption &option) {
  const char *text = option.value.c_str();
  char *end = nullptr;
  errno = 0;
  const double value = std::strtod(text, &end);
  // No sign, no "inf", no hexadecimal.
  const bool digits =
      (*text >= '0' && *text <= '9') || (*text == '.' && text[1] >= '0' && text[1] <= '9');
  // "0x10" starts with a digit and parses to its end, so the x needs a test of its own. errno
  // catches values too large or too small for a double.
  if (!digits || *end != '\0' || errno != 0 || !(value > 0) || value > 86400 ||
      std::strchr(text, 'x') != nullptr || std::strchr(text, 'X') != nullptr)
    fail_usage("option '--" + std::string(option.known->name) +
               "' needs a number of seconds above 0 and at most 86400, not '" + option.value + "'");
  return value;
}

// An absent option returns `otherwise`, already in bytes. A given one counts megabytes, at most
// 2^24, so the shift by 20 reaches 2^44 at most and cannot overflow.
std::uint64_t megabytes(const CommandLine &line, const char *name, std::uint64_t otherwise) {
  const GivenOption *option = line.last(name);
  if (option == nullptr) return otherwise;
  return static_cast<std::uint64_t>(integer_value(*option, 1, std::int64_t{1} << 24)) << 20;
}

// `path` from the root: each run starts in a folder of its own, where a relative path would
// name something else.
std::string absolute(const std::string &path) {
  if (path[0] == '/') return path;
  // Given a null buffer, getcwd allocates one of the right size, which has to be freed here.
  char *here = getcwd(nullptr, 0);
  if (here == nullptr) fail_file(".", "cannot be named: %s", std::strerror(errno));
  const std::string whole = std::string(here) + "/" + path;
  std::free(here);
  return whole;
}

}  // namespace

// A name with a slash is never looked up on PATH. Both branches end in absolute(), since a PATH
// entry can itself be relative.
std::string program_path(const std::string &name) {
  if (name.find('/') != std::string::npos) {
    if (!runnable_file(name)) fail_file(name.c_str(), "is not a program that can be run");
    return absolute(name);
  }
  const std::string found = program_on_path(name);
  if (found.empty()) fail_file(name.c_str(), "is not a program found on PATH");
  return absolute(found);
}

RunnerSettings runner_settings(const CommandLine &line, const std::vector<std::string> &command) {
  RunnerSettings settings;
  if (command.empty()) fail_usage("no command to run was given");
  settings.stdio = line.last("stdio") != nullptr;
  if (const GivenOption *option = line.last("time-limit"))
    settings.limits.time_seconds = seconds_value(*option);
  RunLimits &limits = settings.limits;
  limits.memory_bytes = megabytes(line, "memory-limit", limits.memory_bytes);
  // Follows the memory limit because its default is derived from it: with --memory-limit=1024 and
  // no --stack-limit, the stack gets 256 MB by the quarter the help states.
  limits.stack_bytes = megabytes(line, "stack-limit", default_stack_bytes(limits.memory_bytes));
  limits.output_bytes = megabytes(line, "output-limit", limits.output_bytes);
  if (const GivenOption *option = line.last("jobs"))
    settings.jobs = static_cast<int>(integer_value(*option, 1, 1024));
  settings.command = command;
  // Only the program's own name is resolved. Other arguments pass unchanged, so a relative path
  // among them is taken from the run's folder.
  settings.command[0] = program_path(command[0]);
  settings.checker = sibling_tool("check");
  // Needs the resolved path, so it comes after the lookup. It is worked out once and serves the
  // verdicts of all the tests.
  settings.static_bytes = static_memory_bytes(settings.command[0]);
  return settings;
}

int run_solution(const std::vector<TestCase> &tests, const std::vector<std::string> &command,
                 const CommandLine &line) {
  // Stays empty without --expect, so that the JSON can tell "not given" from an explicit ok. The
  // check comes before the settings, so a misspelt verdict is refused before the program is looked
  // up.
  std::optional<Verdict> expected;
  if (const GivenOption *option = line.last("expect")) {
    expected = verdict_named(option->value);
    if (!expected)
      fail_usage("option '--expect' needs one of ok, wa, pe, tle, mle, ole, re, fail, not '" +
                 option->value + "'");
  }
  const RunnerSettings settings = runner_settings(line, command);
  const bool json = line.last("json") != nullptr;
  // With --json, standard output must hold the one object and nothing else.
  std::FILE *progress = json ? stderr : stdout;
  // Read by the stop's thread, so shared with it rather than left on this stack.
  const auto judged = std::make_shared<std::atomic<std::size_t>>(0);
  const std::size_t count = tests.size();
  // Registered before the first test starts, so a stop during any of them can report how far the
  // run got. Both captures are copies and do not depend on this frame.
  on_stop([judged, count] {
    std::fprintf(stderr, "%s: stopped after %zu of %zu tests; every run has ended\n",
                 program_name(), judged->load(), count);
  });
  // run_tests makes this call under its lock, so lines from parallel jobs do not mix. They come in
  // the order the tests end, while `results` keeps the order of `tests`.
  const std::vector<TestResult> results = run_tests(tests, settings, [&](const TestResult &result) {
    print_result(progress, result);
    // Flushed per test, so that progress shows at once even through a pipe.
    std::fflush(progress);
    // Counted after the line is out, so the stop message does not claim a test whose line is still
    // to be printed.
    ++*judged;
  });
  // Without --expect the run is judged as if ok had been given: one test that is not OK makes the
  // exit status 1.
  const bool held = expectation_held(results, expected.value_or(Verdict::ok));
  if (json)
    print_json(stdout, results, settings, expected, held);
  else
    print_summary(stdout, results, settings.limits, expected.value_or(Verdict::ok), held);
  return held ? 0 : 1;
}
