// The build's work queue on threads of its own; each thread waits on one child at a time.
#include "tools/testset/build.h"

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

#include "io/fail.h"
#include "io/options.h"
#include "threads/plan.h"
#include "tools/common/checked_file.h"
#include "tools/common/process.h"
#include "tools/testset/files.h"
#include "tools/testset/manifest.h"
#include "tools/testset/revalidate.h"
#include "tools/testset/strays.h"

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

// A test made by a worker, waiting to land.
struct Finished {
  std::size_t index;  // in the plan
  TestOutcome outcome;
};

// The file (device and inode) each file line of the plan copies, with its line.
struct FileInput {
  dev_t device;
  ino_t inode;
  const PlannedTest *test;
};

// Refuses, before anything is written, a build that would overwrite or remove a file a `file`
// line copies: a DIR that is the plan's own folder, where 02.in may be both a hand-made input
// and test 02's place.
void keep_file_inputs(const Plan &plan, const BuildSettings &settings) {
  std::vector<FileInput> inputs;
  for (const PlannedTest &test : plan.tests) {
    struct stat status;
    if (!test.generated && stat(test.file.c_str(), &status) == 0)
      inputs.push_back({status.st_dev, status.st_ino, &test});
  }
  if (inputs.empty()) return;
  struct Touched {
    std::string path, what;             // what happens to it
    const PlannedTest *copy = nullptr;  // the test whose copy of its own file goes there
  };
  std::vector<Touched> touched;
  for (const PlannedTest &test : plan.tests) {
    const TestFiles files = test_files(settings.layout, test);
    touched.push_back({files.input, "test " + test.name + "'s input goes", &test});
    touched.push_back({files.answer, "test " + test.name + "'s answer goes"});
  }
  const std::size_t planned = touched.size();
  for (const TestRecord &record : read_records(settings.folder))
    for (const std::string &path : {record.input, record.answer})
      if (std::none_of(touched.begin(), touched.begin() + static_cast<long>(planned),
                       [&](const Touched &place) { return place.path == path; }))
        touched.push_back({path, "a test made before is removed or renamed"});
  for (const auto &[path, what, copy] : touched) {
    struct stat status;
    if (lstat((settings.folder + "/" + path).c_str(), &status) != 0) continue;
    for (const FileInput &input : inputs)
      if (input.device == status.st_dev && input.inode == status.st_ino && input.test != copy)
        throw Refusal(exit_bad_input, plan.path + ": line " + std::to_string(input.test->line) +
                                          ": file '" + input.test->file + "' is in " +
                                          settings.folder + " where " + what +
                                          ": it would be lost; keep the plan's files apart");
  }
}

// Removes what a crash left of the file layer's temporaries, and names every other file in the
// folder that no test owns.
void tidy_strays(const Plan &plan, const BuildSettings &settings,
                 const std::vector<TestRecord> &records) {
  std::vector<std::string> kept = {plan.path};
  for (const PlannedTest &test : plan.tests)
    if (!test.generated) kept.push_back(test.file);
  for (const std::string &path : stray_files(settings.folder, settings.layout, records, kept)) {
    if (is_left_temporary(path))
      remove_file(settings.folder + "/" + path);
    else
      std::fprintf(stderr, "%s\n",
                   printable(std::string(program_name()) + ": " + settings.folder + "/" + path +
                             ": no test owns it; a judge may take it for one")
                       .c_str());
  }
}

// Names each test whose input an earlier test has already; with --no-duplicates they fail the
// build (exit_bad_input), else 0.
int report_duplicates(const Plan &plan, const BuildSettings &settings,
                      const std::vector<TestRecord> &records) {
  int duplicates = 0;
  for (const TestRecord &record : marking_duplicates(records)) {
    if (record.duplicate_of.empty()) continue;
    ++duplicates;
    std::fprintf(stderr, "%s\n",
                 printable(std::string(program_name()) + ": " + plan.path + ": line " +
                           std::to_string(record.plan_line) + " (test " + record.name +
                           "): the same input as test " + record.duplicate_of)
                     .c_str());
  }
  if (duplicates > 0 && settings.no_duplicates)
    throw Refusal(exit_bad_input, std::string(program_name()) + ": " + std::to_string(duplicates) +
                                      " test(s) repeat an earlier input (--no-duplicates)");
  return 0;
}

}  // namespace

int default_jobs() { return usable_processors(); }

std::vector<std::optional<TestRecord>> prepare_folder(const Plan &plan,
                                                      const BuildSettings &settings) {
  const std::string &folder = settings.folder;
  keep_file_inputs(plan, settings);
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
  std::vector<TestRecord> dropped;
  std::vector<std::pair<TestRecord, std::size_t>> renamed;  // with the index of its test now
  for (TestRecord &record : read_records(folder)) {
    const auto test = std::find_if(plan.tests.begin(), plan.tests.end(),
                                   [&](const PlannedTest &t) { return t.name == record.name; });
    const TestFiles files =
        test == plan.tests.end() ? TestFiles{} : test_files(settings.layout, *test);
    if (files.input == record.input && files.answer == record.answer) {
      if (exists(folder + "/" + record.input) && exists(folder + "/" + record.answer)) {
        refresh_plan_line(folder, record, test->line);
        standing[static_cast<std::size_t>(test - plan.tests.begin())] = record;
      }
      continue;
    }
    const auto renumbered =
        std::find_if(plan.tests.begin(), plan.tests.end(), [&](const PlannedTest &t) {
          return test_number(t.name) == test_number(record.name) && t.source() == record.source;
        });
    if (test == plan.tests.end() && renumbered != plan.tests.end() &&
        record.layout == layout_name(settings.layout))
      renamed.push_back({record, static_cast<std::size_t>(renumbered - plan.tests.begin())});
    else
      dropped.push_back(record);
  }
  // The manifest goes first: a stop or a crash among the removals leaves it naming only what
  // stays.
  write_manifest(folder, layout_name(settings.layout), present(standing));
  for (const TestRecord &record : dropped) {
    remove_file(record_path(folder, record.name));
    for (const std::string &path : {record.input, record.answer})
      if (!planned(path)) {
        remove_file(folder + "/" + path);
        remove_empty_folders(folder, path);
      }
  }
  // A plan grown past 99 tests renames 01 to 001: the files move, and nothing is made again.
  for (const auto &[record, index] : renamed) {
    const PlannedTest &test = plan.tests[index];
    remove_file(record_path(folder, record.name));
    if (!differing_file(folder, record).empty()) {
      remove_file(folder + "/" + record.input);
      remove_file(folder + "/" + record.answer);
      continue;
    }
    TestRecord moved = record;
    moved.name = test.name;
    moved.plan_line = test.line;
    const TestFiles files = test_files(settings.layout, test);
    moved.input = files.input;
    moved.answer = files.answer;
    for (const std::string &path : {moved.input, moved.answer})
      make_folders(folder_of(folder + "/" + path));
    move_into_place(folder + "/" + record.input, folder + "/" + moved.input);
    move_into_place(folder + "/" + record.answer, folder + "/" + moved.answer);
    write_file_atomically(record_path(folder, moved.name), record_json(moved));
    standing[index] = moved;
  }
  if (!renamed.empty()) write_manifest(folder, layout_name(settings.layout), present(standing));
  return standing;
}

int build_tests(const Plan &plan, const BuildSettings &given, int jobs) {
  // Before the folder is touched: a stop while tests are removed waits for the manifest.
  catch_stops();
  revalidate_on_new_bounds(plan, given);
  std::vector<std::optional<TestRecord>> records = prepare_folder(plan, given);
  const int count = static_cast<int>(plan.tests.size());
  BuildSettings settings = given;
  if (std::min(jobs, count) > 1) settings.solve_threads = threads_per_job(std::min(jobs, count));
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
  const auto write = [&] {
    write_manifest(settings.folder, layout_name(settings.layout), present(records));
  };
  // Under the lock: the built tests of a group go in with the manifest naming them, or not at
  // all. Older versions leave the manifest first, so that no manifest names files it did not
  // digest. One manifest write lands every test made meanwhile: each write costs syncs.
  auto land = [&](const std::vector<Finished *> &built) {
    try {
      bool older = false;
      for (const Finished *test : built) older |= records[test->index].has_value();
      for (const Finished *test : built) records[test->index].reset();
      if (older) write();
      try {
        for (const Finished *test : built) {
          put_in_place(settings.folder, test->outcome.record);
          records[test->index] = test->outcome.record;
        }
        write();
      } catch (const Refusal &) {
        for (const Finished *test : built) {
          records[test->index].reset();
          try {
            take_away(settings.folder, test->outcome.record);
          } catch (const Refusal &) {
            // What cannot be removed is named by no manifest; the next build replaces it.
          }
        }
        throw;
      }
    } catch (const Refusal &refusal) {
      for (Finished *test : built) {
        test->outcome.kind = TestOutcome::failed;
        test->outcome.error = refusal.what();
        test->outcome.status = refusal.status;
      }
    }
    for (const Finished *test : built) discard_work(settings.folder, plan.tests[test->index].name);
  };
  // A test that failed may have failed on its own files (a folder in place of its answer): the
  // manifest no longer names it unless they are still as digested.
  auto withdraw_if_spoilt = [&](std::optional<TestRecord> &slot) {
    try {
      if (differing_file(settings.folder, *slot).empty()) return;
    } catch (const Refusal &) {
      // Not readable as a file: spoilt.
    }
    slot.reset();
    try {
      write();
    } catch (const Refusal &) {
      // The build is refused for the test's own failure already.
    }
  };
  // Under the lock: every test made since the last landing, landed and reported.
  auto finish = [&](std::vector<Finished> &group) {
    std::vector<Finished *> built;
    for (Finished &test : group) {
      if (test.outcome.kind == TestOutcome::up_to_date) records[test.index] = test.outcome.record;
      if (test.outcome.kind == TestOutcome::built) built.push_back(&test);
    }
    if (!built.empty()) land(built);
    for (Finished &test : group) {
      const PlannedTest &planned = plan.tests[test.index];
      const TestOutcome &outcome = test.outcome;
      if (outcome.kind == TestOutcome::failed && stop_signal != 0) continue;  // ended by the stop
      std::optional<TestRecord> &slot = records[test.index];
      if (outcome.kind == TestOutcome::failed && slot) withdraw_if_spoilt(slot);
      std::string line = progress_line(++done, count, planned, outcome);
      if (outcome.kind == TestOutcome::failed) {
        line += ": " + outcome.error;
        fail_with(outcome.status, plan.path + ": line " + std::to_string(planned.line) + " (test " +
                                      planned.name + "): " + outcome.error);
      }
      std::fprintf(stderr, "%s\n", printable(line).c_str());
    }
  };
  std::mutex handing;          // over `made`, held only to add or take
  std::vector<Finished> made;  // tests made and not yet landed
  auto work = [&] {
    for (;;) {
      const int index = next++;
      if (index >= count || failed || stop_signal != 0) return;
      TestOutcome outcome = make_test(plan.tests[static_cast<std::size_t>(index)], settings);
      {
        const std::lock_guard<std::mutex> hold(handing);
        made.push_back({static_cast<std::size_t>(index), std::move(outcome)});
      }
      // Another thread may land this test with its own while this one waits.
      const std::lock_guard<std::mutex> hold(finishing);
      std::vector<Finished> group;
      {
        const std::lock_guard<std::mutex> taking(handing);
        group.swap(made);
      }
      finish(group);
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
  tidy_strays(plan, settings, present(records));
  note_bounds(settings);
  print_strength(stdout, present(records));
  return report_duplicates(plan, settings, present(records));
}
