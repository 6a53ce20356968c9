// The build's work queue on threads of its own; each thread waits on one child at a time.
#include "tools/testset/build.h"

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

#include "io/fail.h"
#include "io/options.h"
#include "threads/plan.h"
#include "tools/common/process.h"
#include "tools/testset/files.h"
#include "tools/testset/manifest.h"

namespace {

std::atomic<int> stop_signal{0};

void on_stop(int signal) {
  stop_signal = signal;
  stop_children();
}

void catch_stops() {
  struct sigaction action {};
  action.sa_handler = on_stop;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

std::vector<TestRecord> present(const std::vector<std::optional<TestRecord>> &records) {
  std::vector<TestRecord> there;
  for (const auto &record : records)
    if (record) there.push_back(*record);
  return there;
}

}  // namespace

int default_jobs() { return usable_processors(); }

std::vector<std::optional<TestRecord>> prepare_folder(const Plan &plan,
                                                      const BuildSettings &settings) {
  const std::string &folder = settings.folder;
  make_folders(records_folder(folder));
  hold_lock(lock_path(folder), true, "another build of this folder");
  for (const std::string &name : folder_names(work_folder(folder)))
    remove_file(work_folder(folder) + "/" + name);
  write_skeleton(settings.layout, folder, settings.bounds);
  std::vector<std::string> planned_files;
  for (const PlannedTest &test : plan.tests) {
    const TestFiles files = test_files(settings.layout, test);
    planned_files.insert(planned_files.end(), {files.input, files.answer});
  }
  auto planned = [&](const std::string &path) {
    return std::find(planned_files.begin(), planned_files.end(), path) != planned_files.end();
  };

  std::vector<std::optional<TestRecord>> standing(plan.tests.size());
  for (const TestRecord &record : read_records(folder)) {
    const auto test = std::find_if(plan.tests.begin(), plan.tests.end(),
                                   [&](const PlannedTest &t) { return t.name == record.name; });
    const TestFiles files =
        test == plan.tests.end() ? TestFiles{} : test_files(settings.layout, *test);
    if (files.input == record.input && files.answer == record.answer) {
      if (exists(folder + "/" + record.input) && exists(folder + "/" + record.answer))
        standing[static_cast<std::size_t>(test - plan.tests.begin())] = record;
      continue;
    }
    for (const std::string &path : {record.input, record.answer})
      if (!planned(path)) remove_file(folder + "/" + path);
    remove_file(record_path(folder, record.name));
  }
  write_manifest(folder, layout_name(settings.layout), present(standing));
  return standing;
}

int build_tests(const Plan &plan, const BuildSettings &given, int jobs) {
  std::vector<std::optional<TestRecord>> records = prepare_folder(plan, given);
  catch_stops();
  const int count = static_cast<int>(plan.tests.size());
  BuildSettings settings = given;
  if (std::min(jobs, count) > 1)
    settings.solve_threads = std::max(1, usable_processors() / std::min(jobs, count));
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  std::mutex finishing;
  int done = 0;
  std::optional<Refusal> first_failure;
  // Under the lock: the first failure is the one refused at the end.
  auto fail_with = [&](int status, const std::string &message) {
    if (!failed.exchange(true))
      first_failure.emplace(status, std::string(program_name()) + ": " + message);
  };
  auto work = [&] {
    for (;;) {
      const int index = next++;
      if (index >= count || failed || stop_signal != 0) return;
      const PlannedTest &test = plan.tests[static_cast<std::size_t>(index)];
      const TestOutcome outcome = make_test(test, settings);
      const std::lock_guard<std::mutex> hold(finishing);
      if (outcome.kind == TestOutcome::failed && stop_signal != 0) return;  // ended by the stop
      std::string line = progress_line(++done, count, test, outcome);
      if (outcome.kind == TestOutcome::failed) {
        line += ": " + outcome.error;
        fail_with(exit_bad_input, plan.path + ": line " + std::to_string(test.line) + " (test " +
                                      test.name + "): " + outcome.error);
      } else {
        records[static_cast<std::size_t>(index)] = outcome.record;
        try {
          if (outcome.kind == TestOutcome::built)
            write_manifest(settings.folder, layout_name(settings.layout), present(records));
        } catch (const Refusal &refusal) {
          fail_with(refusal.status, refusal.what());
        }
      }
      std::fprintf(stderr, "%s\n", printable(line).c_str());
    }
  };
  std::vector<std::thread> workers;
  for (int i = 0; i < std::min(jobs, count); ++i) workers.emplace_back(work);
  for (std::thread &worker : workers) worker.join();

  if (const int signal = stop_signal) {
    write_manifest(settings.folder, layout_name(settings.layout), present(records));
    std::fprintf(stderr, "%s: stopped by signal %d: the manifest holds the %zu tests complete\n",
                 program_name(), signal, present(records).size());
    struct sigaction ending {};
    ending.sa_handler = SIG_DFL;
    sigaction(signal, &ending, nullptr);
    raise(signal);
  }
  if (first_failure) throw *first_failure;
  print_strength(stdout, present(records));
  return 0;
}
