// The runs go one submission after another, each as the runner runs a solution (--jobs at once);
// the report is built from the results once all have ended.
#include "tools/testset/judge_all.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "io/fail.h"
#include "tools/common/checked_file.h"
#include "tools/common/json_bytes.h"
#include "tools/runner/run_solution.h"
#include "tools/testset/run.h"

namespace {

// One submission's column of the matrix. `submission` points into the vector given to
// judge_submissions(), which must outlive it; `results` holds one entry per test in the tests'
// order, which print_report() relies on.
struct Column {
  const Submission *submission;
  std::vector<TestResult> results;
  bool held = false;
};

// Every run time in the report is processor time, not elapsed time, and is read through here, so a
// change reaches the margins, the suggested limit and the table together.
double seconds_of(const TestResult &result) { return result.run.cpu_seconds; }

// The slowest OK run of an accepted submission; 0 when there is none.
double slowest_accepted(const std::vector<Column> &columns) {
  // Only OK runs count, so a failing run does not stretch the limit: accepted submissions with
  // runs of 0.4 s OK, 1.1 s OK and 3.0 s with another verdict give 1.1.
  double slowest = 0;
  for (const Column &column : columns)
    if (column.submission->expected == Verdict::ok)
      for (const TestResult &result : column.results)
        if (result.verdict == Verdict::ok) slowest = std::max(slowest, seconds_of(result));
  return slowest;
}

// The fastest run that got the submission its TLE; negative when none did.
double fastest_time_limit(const Column &column) {
  // -1 marks that no time-limit run was seen yet, because 0 can be a measured time.
  double fastest = -1;
  for (const TestResult &result : column.results)
    if (result.verdict == Verdict::time_limit && (fastest < 0 || seconds_of(result) < fastest))
      fastest = seconds_of(result);
  return fastest;
}

// Takes runs of every verdict, unlike slowest_accepted(), since a submission slips under a limit
// only if all its runs do.
double slowest_run(const Column &column) {
  double slowest = 0;
  for (const TestResult &result : column.results) slowest = std::max(slowest, seconds_of(result));
  return slowest;
}

// A number as JSON takes it: "%g", enough for limits given in tenths.
std::string number_text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string seconds_text(double seconds) {
  char text[32];
  // Two decimals for display only: 0.004 prints as "0.00" while the comparisons use the full
  // value.
  std::snprintf(text, sizeof text, "%.2f", seconds);
  return text;
}

// The time-limit submissions that would pass under the suggested limit: every run faster.
std::vector<const Column *> passing_under(const std::vector<Column> &columns, double limit) {
  // The comparison below is strict, so a run exactly at `limit` keeps its submission off the list.
  // The pointers lead into `columns` and hold only while that vector is unchanged.
  std::vector<const Column *> passing;
  for (const Column &column : columns)
    if (column.submission->expected == Verdict::time_limit && slowest_run(column) < limit)
      passing.push_back(&column);
  return passing;
}

// Built by hand: a comma goes before each element but the first, as JSON allows none after the
// last. Names and details pass through json_string() because they can hold characters JSON must
// escape.
std::string report_json(const std::vector<TestCase> &tests, const std::vector<Column> &columns,
                        double limit, double factor) {
  std::string json = "{\"time_limit\":" + number_text(limit) + ",\"tests\":[";
  for (std::size_t i = 0; i < tests.size(); ++i)
    json += (i == 0 ? "" : ",") + json_string(tests[i].name);
  json += "],\"submissions\":[";
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const Column &column = columns[c];
    json += std::string(c == 0 ? "" : ",") + "{\"name\":" + json_string(column.submission->name) +
            ",\"expected\":" + json_string(verdict_name(column.submission->expected)) +
            ",\"held\":" + (column.held ? "true" : "false") + ",\"runs\":[";
    for (std::size_t i = 0; i < column.results.size(); ++i) {
      const TestResult &result = column.results[i];
      json += std::string(i == 0 ? "" : ",") + "{\"test\":" + json_string(result.test->name) +
              ",\"verdict\":" + json_string(verdict_name(result.verdict)) +
              ",\"seconds\":" + seconds_text(seconds_of(result)) +
              ",\"peak_kilobytes\":" + std::to_string(result.run.peak_kilobytes) +
              ",\"detail\":" + json_string(result.detail) + "}";
    }
    const double fastest = fastest_time_limit(column);
    json += "],\"fastest_time_limit_exceeded\":" +
            (fastest < 0 ? std::string("null") : seconds_text(fastest)) + "}";
  }
  const double slowest = slowest_accepted(columns);
  json += "],\"slowest_accepted\":" + seconds_text(slowest) + ",\"factor\":" + number_text(factor) +
          ",\"suggested_time_limit\":";
  // Without an accepted run that took time there is nothing to multiply, so the limit is null and
  // the list after it stays empty.
  json += slowest > 0 ? number_text(suggested_time_limit(slowest, factor)) : "null";
  json += ",\"would_pass_suggested\":[";
  if (slowest > 0) {
    const auto passing = passing_under(columns, suggested_time_limit(slowest, factor));
    for (std::size_t i = 0; i < passing.size(); ++i)
      json += (i == 0 ? "" : ",") + json_string(passing[i]->submission->name);
  }
  return json + "]}\n";
}

void print_report(const std::vector<TestCase> &tests, const std::vector<Column> &columns,
                  double limit, double factor) {
  std::vector<int> widths;
  // A column is as wide as its name but at least 10, so a short name still leaves room for a
  // verdict with its seconds.
  for (const Column &column : columns)
    widths.push_back(std::max<int>(10, static_cast<int>(column.submission->name.size())));
  std::printf("%-5s", "test");
  for (std::size_t c = 0; c < columns.size(); ++c)
    std::printf("  %-*s", widths[c], printable(columns[c].submission->name).c_str());
  std::printf("\n");
  for (std::size_t i = 0; i < tests.size(); ++i) {
    std::printf("%-5s", tests[i].name.c_str());
    for (std::size_t c = 0; c < columns.size(); ++c) {
      // Row i is read from results[i] in every column, with no lookup by name.
      const TestResult &result = columns[c].results[i];
      const std::string cell =
          std::string(verdict_name(result.verdict)) + " " + seconds_text(seconds_of(result));
      std::printf("  %-*s", widths[c], cell.c_str());
    }
    std::printf("\n");
  }
  std::printf("\n");
  for (const Column &column : columns) {
    // Indexed by the verdict's enum value, so verdict_count has to cover every value; the summary
    // then lists the verdicts seen in enum order.
    int counts[verdict_count] = {};
    for (const TestResult &result : column.results) ++counts[static_cast<int>(result.verdict)];
    std::string got;
    for (int k = 0; k < verdict_count; ++k)
      if (counts[k] > 0)
        got += (got.empty() ? "" : ", ") + std::to_string(counts[k]) + " " +
               verdict_name(static_cast<Verdict>(k));
    std::printf(
        "%s: expected %s, got %s, slowest %s s: %s\n", printable(column.submission->name).c_str(),
        verdict_name(column.submission->expected), got.c_str(),
        seconds_text(slowest_run(column)).c_str(), column.held ? "as expected" : "NOT as expected");
  }
  const double slowest = slowest_accepted(columns);
  std::printf("\ntime limit %g s\n", limit);
  if (slowest > 0)
    std::printf("slowest accepted run: %s s, %.0f%% of the limit\n", seconds_text(slowest).c_str(),
                100 * slowest / limit);
  for (const Column &column : columns)
    if (const double fastest = fastest_time_limit(column); fastest >= 0)
      std::printf("fastest run failing %s: %s s, %.0f%% of the limit\n",
                  printable(column.submission->name).c_str(), seconds_text(fastest).c_str(),
                  100 * fastest / limit);
  if (slowest <= 0) return;
  const double suggested = suggested_time_limit(slowest, factor);
  std::printf("suggested time limit: %g s (the slowest accepted run times %g)\n", suggested,
              factor);
  for (const Column *column : passing_under(columns, suggested))
    std::printf("warning: %s would pass under the suggested time limit\n",
                printable(column->submission->name).c_str());
}

}  // namespace

// Worked through: 1.234 s times 2 is 2468 ms, or 24.68 tenths, which is rounded up to 25 and gives
// 2.5 s.
double suggested_time_limit(double slowest_accepted, double factor) {
  // Rounded to a millisecond first, so that 0.15 * 2 is 0.3 and not 0.4.
  return std::ceil(std::round(slowest_accepted * factor * 1000) / 100) / 10;
}

int judge_submissions(const std::string &tests_folder, const std::vector<Submission> &submissions,
                      const CommandLine &line, double factor, const std::string &report_path) {
  // Needed because all_of() over no columns is true: an empty list would end with status 0 as if
  // every expectation had held.
  if (submissions.empty())
    fail_usage("no submission to run: none in submissions/ and no --solution");
  const std::vector<TestCase> tests = manifest_tests(tests_folder);
  std::vector<Column> columns;
  const std::size_t total = tests.size() * submissions.size();
  std::size_t done = 0;
  double limit = 0;
  for (const Submission &submission : submissions) {
    const RunnerSettings settings = runner_settings(line, submission.command);
    // Only the command differs between these calls, so the limit left after the loop serves for
    // the whole report.
    limit = settings.limits.time_seconds;
    // The loop variable is a reference, so this address is that of the caller's element and stays
    // good after the loop.
    Column column{&submission, {}, false};
    // The callback raises `done` with no lock, which counts on run_tests() making these calls one
    // at a time.
    column.results = run_tests(tests, settings, [&](const TestResult &result) {
      // The count is padded to the width of the total: with 12 tests and 10 submissions, the
      // seventh run prints "[  7/120]".
      const int width = static_cast<int>(std::to_string(total).size());
      std::fprintf(stderr, "[%*zu/%zu] %s %s: %s %s s\n", width, ++done, total,
                   printable(submission.name).c_str(), result.test->name.c_str(),
                   verdict_name(result.verdict), seconds_text(seconds_of(result)).c_str());
    });
    std::vector<Verdict> verdicts;
    for (const TestResult &result : column.results) verdicts.push_back(result.verdict);
    column.held = expectation_met(submission.expected, verdicts);
    columns.push_back(std::move(column));
  }
  const std::string json = report_json(tests, columns, limit, factor);
  // The file is written before the report is printed, so the results are kept even when standard
  // output cannot be written.
  write_file_atomically(report_path, json);
  if (line.last("json") != nullptr)
    std::fputs(json.c_str(), stdout);
  else
    print_report(tests, columns, limit, factor);
  return std::all_of(columns.begin(), columns.end(), [](const Column &c) { return c.held; }) ? 0
                                                                                             : 1;
}
