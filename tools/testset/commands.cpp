// The three steps of a spread build.
#include "tools/testset/commands.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "io/fail.h"
#include "io/options.h"
#include "tools/common/process.h"
#include "tools/common/words.h"
#include "tools/testset/build.h"
#include "tools/testset/files.h"
#include "tools/testset/manifest.h"

namespace {

// `word` as one shell word on one line: as shell_quote gives it, or, when it holds a control
// character (a line end in a folder's name), in bash's $'...' with that character escaped.
std::string one_line_word(const std::string &word) {
  // The cast matters where char is signed: a byte of a UTF-8 name would be negative there, and so
  // count as below 0x20.
  if (std::none_of(word.begin(), word.end(),
                   [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
    return shell_quote(word);
  // A name of a, line end, b, quote becomes $'a\x0ab\''. Bash takes at most two hex digits after
  // \x, so the b that follows stays a letter.
  std::string quoted = "$'";
  for (const char c : word) {
    if (c == '\\' || c == '\'') {
      quoted += '\\';
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace

void print_commands(const Plan &plan, const BuildSettings &settings,
                    const std::vector<std::string> &options, const std::string &problem) {
  // The folder is prepared once here, since make_one removes no leftovers or dropped tests. The
  // exclusive lock this takes lasts until the process ends, so a make-one started before then is
  // refused.
  prepare_folder(plan, settings);
  std::string lead = one_line_word(this_executable()) + " make-one";
  // The problem folder's form reads problem.yaml again, its compiler flags included; the options
  // given are those the build took, the folder's and any it was told to override them with.
  if (!problem.empty()) lead += " --override";
  for (const std::string &option : options) lead += " " + one_line_word(option);
  lead += " -- " + (problem.empty() ? one_line_word(absolute(plan.path)) + " " +
                                          one_line_word(absolute(settings.folder))
                                    : one_line_word(absolute(problem)));
  // The plan line is the key make_one looks the test up by, so an edit that shifts the plan's
  // lines leaves commands printed earlier naming another test or none.
  for (const PlannedTest &test : plan.tests) std::printf("%s %d\n", lead.c_str(), test.line);
}

// Lands one test without touching the manifest, which several of these running at once would
// overwrite for each other; gather_manifest writes it afterwards.
void make_one(const Plan &plan, const BuildSettings &settings, const std::string &line) {
  const auto test = std::find_if(plan.tests.begin(), plan.tests.end(), [&](const PlannedTest &t) {
    return std::to_string(t.line) == line;
  });
  if (test == plan.tests.end())
    throw Refusal(exit_bad_input, plan.path + ": line " + line + " holds no test");
  make_folders(records_folder(settings.folder));
  // Shared, so that commands for different tests run side by side, while a build or
  // gather_manifest, which asks for the exclusive lock, is refused until the last of them ends.
  hold_lock(lock_path(settings.folder), false, "a build of this folder");
  TestOutcome outcome = make_test(*test, settings);
  if (outcome.kind == TestOutcome::built) {
    try {
      put_in_place(settings.folder, outcome.record);
    } catch (const Refusal &refusal) {
      // A test that was made but could not land is turned into a failed one, so the progress line
      // and the refusal below report it like any other failure, with the landing's own status.
      outcome.kind = TestOutcome::failed;
      outcome.error = refusal.what();
      outcome.status = refusal.status;
    }
    discard_work(settings.folder, test->name);
  }
  // The place in the plan, not a count of tests done: separate processes share no count. The third
  // test of ten shows as 3 of 10 whenever it ends.
  const int index = static_cast<int>(test - plan.tests.begin()) + 1;
  const std::string progress =
      progress_line(index, static_cast<int>(plan.tests.size()), *test, outcome);
  std::fprintf(stderr, "%s\n", printable(progress).c_str());
  if (outcome.kind == TestOutcome::failed)
    throw Refusal(outcome.status, std::string(program_name()) + ": " + plan.path + ": line " +
                                      line + " (test " + test->name + "): " + outcome.error);
}

// Trusts no record by itself: each is checked against the first record's layout, its own files
// and, if given, the plan. Whatever passes goes into the manifest even when other tests are left
// out, and the return value tells the two cases apart.
int gather_manifest(const std::string &folder, const std::string &plan_path) {
  if (!exists(records_folder(folder)))
    throw Refusal(exit_bad_input, records_folder(folder) + ": holds no record of a built test");
  // No build or make-one may land a test meanwhile: a record written after the listing would
  // be missing from the manifest.
  hold_lock(lock_path(folder), true, "a build of this folder");
  const std::vector<TestRecord> records = read_records(folder);
  if (records.empty())
    throw Refusal(exit_bad_input, records_folder(folder) + ": holds no record of a built test");
  std::vector<TestRecord> there;
  int left_out = 0;
  // Counts reports, not tests: a planned test whose answer file has changed is reported for that
  // and again as missing, adding 2. The result depends just on whether the count is 0.
  const auto leave_out = [&](const std::string &what) {
    std::fprintf(stderr, "%s\n", printable(std::string(program_name()) + ": " + what).c_str());
    ++left_out;
  };
  std::optional<Plan> plan;
  if (!plan_path.empty()) plan = read_plan(plan_path);
  for (const TestRecord &record : records) {
    // Stays empty for a record that is kept. The first reason found wins, and the layout is
    // compared before any file is looked at.
    std::string why;
    // A manifest has one layout, and the first record read sets it, even if that record is itself
    // left out later for its files.
    if (record.layout != records.front().layout)
      why = "its layout is " + record.layout + ", another test's " + records.front().layout;
    else if (const std::string differing = differing_file(folder, record); !differing.empty())
      why = differing + " is missing or differs from its record";
    else if (plan && std::none_of(plan->tests.begin(), plan->tests.end(), [&](const auto &test) {
               // The name alone is not enough: a plan line edited since the test was made keeps
               // its name but has another source, and the files come from the old one.
               return test.name == record.name && test.source() == record.source;
             }))
      why = "the plan has no such line as '" + record.source + "' for it";
    if (why.empty())
      there.push_back(record);
    else
      leave_out("test " + record.name + " left out: " + why);
  }
  // Catches planned tests that left no record at all, which the loop over the records cannot see.
  if (plan)
    for (const PlannedTest &test : plan->tests)
      if (std::none_of(there.begin(), there.end(),
                       [&](const TestRecord &record) { return record.name == test.name; }))
        leave_out(plan->path + ": line " + std::to_string(test.line) + " (test " + test.name +
                  "): missing: no record of it was taken");
  write_manifest(folder, records.front().layout, there);
  print_strength(stdout, there);
  return left_out == 0 ? 0 : exit_bad_input;
}
