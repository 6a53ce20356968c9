// The three steps of a spread build.
#include "tools/testset/commands.h"

#include <algorithm>
#include <cstdio>

#include "io/fail.h"
#include "io/options.h"
#include "tools/common/process.h"
#include "tools/common/words.h"
#include "tools/testset/build.h"
#include "tools/testset/files.h"
#include "tools/testset/manifest.h"

void print_commands(const Plan &plan, const BuildSettings &settings,
                    const std::vector<std::string> &options) {
  prepare_folder(plan, settings);
  std::string lead = shell_quote(this_executable()) + " make-one";
  for (const std::string &option : options) lead += " " + shell_quote(option);
  lead += " " + shell_quote(absolute(plan.path)) + " " + shell_quote(absolute(settings.folder));
  for (const PlannedTest &test : plan.tests) std::printf("%s %d\n", lead.c_str(), test.line);
}

void make_one(const Plan &plan, const BuildSettings &settings, const std::string &line) {
  const auto test = std::find_if(plan.tests.begin(), plan.tests.end(), [&](const PlannedTest &t) {
    return std::to_string(t.line) == line;
  });
  if (test == plan.tests.end())
    throw Refusal(exit_bad_input, plan.path + ": line " + line + " holds no test");
  make_folders(records_folder(settings.folder));
  hold_lock(lock_path(settings.folder), false, "a build of this folder");
  TestOutcome outcome = make_test(*test, settings);
  if (outcome.kind == TestOutcome::built) {
    try {
      put_in_place(settings.folder, outcome.record);
    } catch (const Refusal &refusal) {
      outcome.kind = TestOutcome::failed;
      outcome.error = refusal.what();
      outcome.status = refusal.status;
    }
    discard_work(settings.folder, test->name);
  }
  const int index = static_cast<int>(test - plan.tests.begin()) + 1;
  const std::string progress =
      progress_line(index, static_cast<int>(plan.tests.size()), *test, outcome);
  std::fprintf(stderr, "%s\n", printable(progress).c_str());
  if (outcome.kind == TestOutcome::failed)
    throw Refusal(outcome.status, std::string(program_name()) + ": " + plan.path + ": line " +
                                      line + " (test " + test->name + "): " + outcome.error);
}

int gather_manifest(const std::string &folder) {
  const std::vector<TestRecord> records = read_records(folder);
  if (records.empty())
    throw Refusal(exit_bad_input, records_folder(folder) + ": holds no record of a built test");
  std::vector<TestRecord> there;
  int left_out = 0;
  for (const TestRecord &record : records) {
    std::string why;
    if (record.layout != records.front().layout)
      why = "its layout is " + record.layout + ", another test's " + records.front().layout;
    else if (const std::string differing = differing_file(folder, record); !differing.empty())
      why = differing + " is missing or differs from its record";
    if (why.empty()) {
      there.push_back(record);
    } else {
      std::fprintf(stderr, "%s: test %s left out: %s\n", program_name(), record.name.c_str(),
                   why.c_str());
      ++left_out;
    }
  }
  write_manifest(folder, records.front().layout, there);
  print_strength(stdout, there);
  return left_out == 0 ? 0 : exit_bad_input;
}
