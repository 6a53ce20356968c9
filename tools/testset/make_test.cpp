// One test, step by step; the temporary files go whatever happens.
#include "tools/testset/make_test.h"

#include <chrono>
#include <cstdio>

#include "io/fail.h"
#include "tools/common/checked_file.h"
#include "tools/common/child_complaint.h"
#include "tools/common/process.h"
#include "tools/common/sha256.h"
#include "tools/common/validator_report.h"
#include "tools/testset/files.h"

namespace {

// Thrown by take_report and make_files when the test itself cannot be made, and caught in
// make_test, which copies both members into the outcome. The throw skips the remaining steps, so
// an input the validator turns down is never solved.
struct Failure {
  std::string message;
  int status = exit_bad_input;
};

// A tool's refusal of a file or of memory is this build's too; anything else fails the test.
int status_of(const ChildExit &exit) {
  return exit.status == exit_file_error || exit.status == exit_no_memory ? exit.status
                                                                         : exit_bad_input;
}

// A steady clock does not follow changes of the system time, so the difference cannot come out
// negative.
double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Everything the test is made from, as one digest: a later build with the same digest would
// write the same files.
std::string build_key(const PlannedTest &test, const BuildSettings &settings) {
  std::string made_from = PROJECT_VERSION "\n" + test.source() + "\n";
  // The test's own allowances and the build's stand on either side of "|", so moving a word from
  // one to the other changes the key, although make_files merges the two.
  made_from += std::string(test.sample ? "sample" : "secret") + "\nallow " + test.allowed.text() +
               "|" + settings.allowed.text() + "\n";
  // Bounds are added in the order given: the same options in another order make another key, and
  // the test is built again.
  for (const std::string &bound : settings.bounds) made_from += bound + "\n";
  // A copied file counts by its contents, so editing it under the same name is noticed.
  if (!test.generated) made_from += "file " + sha256_file(test.file) + "\n";
  if (!test.program.empty()) made_from += "program " + test.program_digest + "\n";
  // The thread count, the layout and `force` are not in the key. Another solve_threads alone
  // therefore rebuilds nothing; the layout is compared apart, in still_there.
  return sha256_hex(made_from);
}

// The key does not cover where the files lie, so paths and layout are compared too: one plan line
// under two layouts has one key. The field comparisons come first, and && reaches differing_file
// only when they all agree; an empty answer from it means the files match the old record.
bool still_there(const TestRecord &old, const TestRecord &wanted, const std::string &folder) {
  return old.key == wanted.key && old.input == wanted.input && old.answer == wanted.answer &&
         old.layout == wanted.layout && differing_file(folder, old).empty();
}

// Checks the validator's verdict and its warnings against those the test may draw, and fills in
// what it says of the test.
void take_report(const ValidatorReport &report, const AllowedWarnings &allowed,
                 TestRecord &record) {
  if (!report.valid) throw Failure{"invalid: " + report.error};
  // Collects only the kinds this test really drew, so the record can list fewer warnings than were
  // allowed.
  AllowedWarnings drawn;
  for (const ValidatorWarning &warning : report.warnings) {
    // The allow= word that accepts it; none for a kind this builder does not know.
    const std::string mark = allowing_name(warning.kind);
    if (!allowed.allows(warning.kind))
      throw Failure{"warning not allowed" +
                    (mark.empty() ? std::string() : " (allow=" + mark + " accepts it)") + ": " +
                    warning.message};
    if (!mark.empty()) add_allowed(mark, drawn);
  }
  record.warnings = drawn.text();
  record.summary = report.summary;
  // A JsonError from these reads is not handled here: it travels up to make_test, which reports it
  // as a fault in the validator's report.
  reading_json([&] {
    record.n = json_integer(record.summary.at("n"));
    record.m = json_integer(record.summary.at("m"));
    record.t = json_integer(record.summary.at("t"));
  });
}

void make_files(const PlannedTest &test, const BuildSettings &settings, TestRecord &record,
                const std::string &input, const std::string &answer) {
  if (test.generated) {
    const ChildRun make = gen_run(test, input);
    const ChildExit exit = run_child(make);
    if (exit.status != 0) throw Failure{complaint(make, exit), status_of(exit)};
  } else {
    // The copy goes to the same path gen would write, so the steps below need not know where the
    // input came from.
    write_file_atomically(input, read_whole_file(test.file));
  }

  // Merged in a copy, as the plan's test is const: a warning passes when either the test or the
  // whole build allows it.
  AllowedWarnings allowed = test.allowed;
  allowed.add(settings.allowed);
  // Validation stands before the solve because it throws on a bad input. For test 07 the report's
  // path ends in "07.in.report", one of the suffixes discard_work removes.
  take_report(validate_input(sibling_tool("validate"), settings.bounds, input, input + ".report"),
              allowed, record);

  const ChildRun solve = solver_run(input, answer, settings.solve_threads);
  // Started only now, so that the time covers the solver's process from start to exit, without gen
  // or the validator.
  const auto start = std::chrono::steady_clock::now();
  const ChildExit solved = run_child(solve);
  record.solve_seconds = seconds_since(start);
  if (solved.status != 0) throw Failure{complaint(solve, solved), status_of(solved)};
  // Taken once both files are finished; put_in_place only moves them, so the digests hold for the
  // files in their final place too.
  record.input_sha256 = sha256_file(input);
  record.answer_sha256 = sha256_file(answer);
}

}  // namespace

ChildRun gen_run(const PlannedTest &test, const std::string &output) {
  if (!test.program.empty()) {
    ChildRun run{{test.executable}, "", output, "", {}};
    // The plan's first word gives way to the executable: words {a, 5} run as {executable, 5}, but
    // as {gen, a, 5} without a program. `words` must not be empty here, since begin() + 1 would
    // then be out of range.
    run.argv.insert(run.argv.end(), test.words.begin() + 1, test.words.end());
    return run;
  }
  ChildRun run{{sibling_tool("gen")}, "", output, "", {}};
  run.argv.insert(run.argv.end(), test.words.begin(), test.words.end());
  return run;
}

ChildRun solver_run(const std::string &input, const std::string &output, int threads) {
  ChildRun run{{sibling_tool("solver"), "-o", output}, "", "", "", {}};
  if (threads > 0) run.argv.push_back("--threads=" + std::to_string(threads));
  // A folder named "-d..." is a path, not an option.
  run.argv.insert(run.argv.end(), {"--", input});
  return run;
}

std::string work_folder(const std::string &folder) { return records_folder(folder) + "/work"; }

TestOutcome make_test(const PlannedTest &test, const BuildSettings &settings) {
  const auto start = std::chrono::steady_clock::now();
  // An outcome starts as `failed`, and only the two successful paths change that, so each handler
  // below need only fill in the reason.
  TestOutcome outcome;
  TestRecord &record = outcome.record;
  const TestFiles files = test_files(settings.layout, test);
  // Filled in before the try, so that even a failed outcome says which test it is about.
  record.name = test.name;
  record.input = files.input;
  record.answer = files.answer;
  record.sample = test.sample;
  record.plan_line = test.line;
  record.source = test.source();
  record.layout = layout_name(settings.layout);
  record.version = PROJECT_VERSION;
  const std::string work = work_folder(settings.folder) + "/" + test.name;
  try {
    record.key = build_key(test, settings);
    const std::string record_file = record_path(settings.folder, test.name);
    if (!settings.force && exists(record_file)) {
      // Only JsonError is caught inside; a Refusal while looking at the old record goes to the
      // outer handler and fails the test.
      try {
        TestRecord old = read_record(parse_json(read_whole_file(record_file)));
        if (still_there(old, record, settings.folder)) {
          // still_there ignores the plan line, so a test whose line moved from 5 to 8 keeps its
          // files and only has its place corrected.
          refresh_plan_line(settings.folder, old, test.line);
          outcome.kind = TestOutcome::up_to_date;
          // The old record replaces the fresh one whole, bringing the digests, figures and solve
          // time of the earlier build; outcome.seconds is still this call's own time.
          record = old;
          outcome.seconds = seconds_since(start);
          return outcome;
        }
      } catch (const JsonError &) {
        // A record that does not read back: the test is built again.
      }
    }
    make_folders(work_folder(settings.folder));
    make_files(test, settings, record, work + ".in", work + ".ans");
    // The record is written here too, so that a full disk shows before anything is replaced.
    write_file_atomically(work + ".json", record_json(record));
    // Set last, after everything that can throw, so that a half-made test stays `failed` and its
    // work files are discarded below.
    outcome.kind = TestOutcome::built;
  } catch (const Failure &failure) {
    outcome.error = failure.message;
    outcome.status = failure.status;
  } catch (const Refusal &refusal) {
    outcome.error = refusal.what();
    outcome.status = refusal.status;
  } catch (const JsonError &error) {
    // The status keeps its default, exit_bad_input.
    outcome.error = std::string("the validator's report: ") + error.what();
  }
  if (outcome.kind == TestOutcome::failed) discard_work(settings.folder, test.name);
  outcome.seconds = seconds_since(start);
  return outcome;
}

void put_in_place(const std::string &folder, const TestRecord &record) {
  const std::string work = work_folder(folder) + "/" + record.name;
  make_folders(folder_of(folder + "/" + record.input));
  make_folders(folder_of(folder + "/" + record.answer));
  move_into_place(work + ".in", folder + "/" + record.input);
  move_into_place(work + ".ans", folder + "/" + record.answer);
  // The record moves last. make_test accepts an existing test only through its record, so a stop
  // between these moves leaves no new record vouching for files that have not arrived.
  move_into_place(work + ".json", record_path(folder, record.name));
}

void take_away(const std::string &folder, const TestRecord &record) {
  remove_file(record_path(folder, record.name));
  remove_file(folder + "/" + record.input);
  remove_file(folder + "/" + record.answer);
}

void discard_work(const std::string &folder, const std::string &name) {
  const std::string work = work_folder(folder) + "/" + name;
  for (const char *suffix : {".in", ".ans", ".json", ".in.report"}) {
    // The try is inside the loop, so one file that cannot be removed does not keep the others from
    // going.
    try {
      remove_file(work + suffix);
    } catch (const Refusal &) {
      // What cannot be removed stays in the work folder, which no manifest names.
    }
  }
}

std::string progress_line(int done, int count, const PlannedTest &test,
                          const TestOutcome &outcome) {
  // `done` is padded to the digits of `count`, which keeps the lines of one build aligned: with 40
  // tests the width is 2.
  const int width = static_cast<int>(std::to_string(count).size());
  char lead[64];
  std::snprintf(lead, sizeof lead, "[%*d/%d] ", width, done, count);
  std::string line = lead + test.name + " " + test.source() + " ... ";
  if (outcome.kind == TestOutcome::up_to_date) return line + "up to date";
  if (outcome.kind == TestOutcome::failed) return line + "failed";
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "ok %.2f s", outcome.seconds);
  return line + seconds;
}
