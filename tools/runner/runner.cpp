// Running one test in a scratch folder and judging it; the test set itself is only read.
#include "tools/runner/runner.h"

#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <exception>
#include <fstream>
#include <mutex>
#include <thread>

#include "instance/instance.h"
#include "io/fail.h"
#include "tools/common/scratch.h"

namespace {

std::uint64_t file_bytes(const std::string &path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
}

std::string first_line(const std::string &text) { return text.substr(0, text.find('\n')); }

std::string file_start(const std::string &path) {
  char start[256];
  std::ifstream file(path, std::ios::binary);
  file.read(start, sizeof start);
  return std::string(start, static_cast<std::size_t>(file.gcount()));
}

// How a failed run ended, for the reader: "exit status 3", "signal 11 (SIGSEGV)".
std::string ending(const ChildExit &run) {
  if (run.out_of_wall_time) return "wall time ran out, killed";
  if (run.signal == 0) return "exit status " + std::to_string(run.status);
  const char *abbreviation = sigabbrev_np(run.signal);
  return "signal " + std::to_string(run.signal) +
         (abbreviation != nullptr ? std::string(" (SIG") + abbreviation + ")" : "");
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
  std::string output = work + "/" + default_output;
  if (settings.stdio) {
    run.standard_input = scratch / "input";
    run.standard_output = output = scratch / "output";
    copy_file(test.input, run.standard_input);
  } else {
    copy_file(test.input, work + "/" + default_input);
  }
  result.run = run_child(run);
  result.output_start = file_start(output);
  if (const auto verdict = run_verdict(result.run, settings.limits, file_bytes(output))) {
    result.verdict = *verdict;
    result.detail = ending(result.run);
    if (!result.run.errors.empty()) result.detail += ": " + first_line(result.run.errors);
    return result;
  }
  // A program that wrote no answer file is judged on an empty one.
  std::ofstream(output, std::ios::app).close();
  ChildRun check;
  check.argv = {settings.checker, test.input, output, test.answer};
  const ChildExit checked = run_child(check);
  result.verdict = checker_verdict(checked);
  result.detail = first_line(checked.errors);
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
