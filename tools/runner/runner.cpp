// Running one test in a scratch folder and judging it; the test set itself is only read.
#include "tools/runner/runner.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>

#include "instance/instance.h"
#include "io/fail.h"
#include "tools/common/scratch.h"
#include "tools/common/sha256.h"
#include "tools/runner/answer_file.h"
#include "tools/runner/detail.h"

namespace {

// FAIL, naming the test's file `shown`, when the bytes at `path` (it or a copy of it) are not
// those `digest` names.
bool broken(const std::string &path, const std::string &shown, const std::string &digest,
            TestResult &result) {
  if (digest.empty() || sha256_file(path) == digest) return false;
  result.verdict = Verdict::fail;
  result.detail = printable(shown) +
                  ": is not the file whose sha256 the manifest holds: the test set is broken";
  return true;
}

// The reason a program cannot be started, without the "PROGRAM: cannot be started: " that
// run_child puts first.
[[noreturn]] void refuse_start(const std::string &program, const std::string &errors) {
  std::string reason = errors.substr(std::min(errors.size(), program.size() + 2));
  const std::string step = "cannot be started: ";
  if (reason.compare(0, step.size(), step) == 0) reason.erase(0, step.size());
  struct stat status;
  if (errors.find("No such file or directory") != std::string::npos &&
      stat(program.c_str(), &status) == 0)
    reason += " (the interpreter its #! line names is not there)";
  fail_file(program.c_str(), "cannot be run: %s", reason.c_str());
}

// The input's copy is given an access time of 0, so that a read of it shows.
void mark_unread(const std::string &path) {
  const timespec times[2] = {{0, 0}, {0, UTIME_OMIT}};
  utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

bool never_read(const ScratchFolder &scratch) {
  struct stat status;
  const std::string input = std::string("work/") + default_input;
  return fstatat(scratch.descriptor(), input.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISREG(status.st_mode) && status.st_atim.tv_sec == 0;
}

// A word on a run in file mode that wrote no answer file and never read its input: a program
// of the other convention, which read an empty standard input. (Where access times are not
// kept, every input looks unread.)
std::string stdio_hint(const RunnerSettings &settings, const AnswerFile &answer,
                       const ScratchFolder &scratch) {
  if (settings.stdio || answer.problem != "is missing" || !never_read(scratch)) return "";
  return " (it never read " + std::string(default_input) + " and wrote no " +
         std::string(default_output) + "; a program that reads standard input is run with --stdio)";
}

}  // namespace

TestResult run_test(const TestCase &test, const RunnerSettings &settings) {
  TestResult result;
  result.test = &test;
  const ScratchFolder scratch;
  const std::string work = scratch / "work";
  if (mkdir(work.c_str(), 0700) != 0)
    fail_file(work.c_str(), "cannot be created: %s", std::strerror(errno));
  ChildRun run;
  run.argv = settings.command;
  run.directory = work;
  run.limits = child_limits(settings.limits);
  // Where its answer is looked for: "9.out" in its folder, or the file its standard output
  // went to.
  const std::string folder = settings.stdio ? "" : "work";
  const std::string name = settings.stdio ? "output" : default_output;
  std::string output = settings.stdio ? scratch / name : work + "/" + name;
  const std::string input_copy = settings.stdio ? scratch / "input" : work + "/" + default_input;
  copy_file(test.input, input_copy);
  if (broken(input_copy, test.input, test.input_sha256, result)) return result;
  mark_unread(input_copy);
  if (settings.stdio) {
    run.standard_input = input_copy;
    run.standard_output = output;
  }
  result.run = run_child(run);
  if (!result.run.started) refuse_start(settings.command[0], result.run.errors);
  const AnswerFile answer = look_at_answer(scratch.descriptor(), folder, name);
  result.output_start = answer.start;
  if (broken(test.input, test.input, test.input_sha256, result) ||
      broken(test.answer, test.answer, test.answer_sha256, result))
    return result;
  RunFacts facts;
  facts.output_bytes = answer.bytes;
  facts.static_bytes = settings.static_bytes;
  const std::string errors = error_summary(result.run.errors);
  if (const auto judged = run_verdict(result.run, settings.limits, facts)) {
    result.verdict = judged->verdict;
    result.detail = judged->reason;
    if (!errors.empty()) result.detail += ": " + errors;
    result.detail += stdio_hint(settings, answer, scratch);
    return result;
  }
  // A program that left no answer file, or something else in its place, is judged on an empty
  // answer that nothing it did can have touched.
  if (!answer.regular) output = "/dev/null";
  ChildRun check;
  check.argv = {settings.checker, test.input, output, test.answer};
  const ChildExit checked = run_child(check);
  result.verdict = checker_verdict(checked);
  result.detail = error_summary(checked.errors);
  if (!answer.regular)
    result.detail =
        (settings.stdio ? std::string("its standard output") : std::string(default_output)) + " " +
        answer.problem + ", judged as an empty answer: " + result.detail +
        stdio_hint(settings, answer, scratch);
  return result;
}

std::vector<TestResult> run_tests(const std::vector<TestCase> &tests,
                                  const RunnerSettings &settings,
                                  const std::function<void(const TestResult &)> &finished) {
  std::vector<TestResult> results(tests.size());
  std::atomic<std::size_t> next{0};
  std::mutex reporting;
  std::exception_ptr refusal;
  auto work = [&] {
    for (std::size_t i; (i = next++) < tests.size();) {
      try {
        results[i] = run_test(tests[i], settings);
      } catch (...) {
        // The first refusal ends the whole run; the other workers stop at their next test.
        std::lock_guard<std::mutex> hold(reporting);
        if (!refusal) refusal = std::current_exception();
        next = tests.size();
        return;
      }
      std::lock_guard<std::mutex> hold(reporting);
      finished(results[i]);
    }
  };
  std::vector<std::thread> workers;
  for (int k = 1; k < settings.jobs && static_cast<std::size_t>(k) < tests.size(); ++k)
    workers.emplace_back(work);
  work();
  for (std::thread &worker : workers) worker.join();
  if (refusal) std::rethrow_exception(refusal);
  return results;
}
