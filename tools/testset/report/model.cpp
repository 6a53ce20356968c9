// Duplicates are found by the input's digest, which the manifest holds for every test.
#include "tools/testset/report/model.h"

#include <algorithm>
#include <unordered_map>

// Turns the manifest's records and an optional run into the values the page draws. One pass over
// the records makes the rows, finds duplicates and keeps each figure's maximum; a second pass
// makes one column per submission, with its cells lined up with those rows, so the rows must be
// complete first. The order of these names is shared: test_row fills its figures by position, and
// the page reads n, m and t at positions 0 to 2.
const std::vector<std::string> figure_names = {
    "n", "m", "t", "height", "chains", "seg mean", "seg max", "verts mean", "verts max"};

namespace {

std::optional<double> figure(const Json &summary, const char *group, const char *name) {
  const Json *value = summary_figure(summary, group, name);
  if (value == nullptr) return std::nullopt;
  return value->get<double>();
}

// The warnings the test drew and was allowed, as its record lists them: "unique,wrap".
std::vector<std::string> warning_kinds(const std::string &listed) {
  std::vector<std::string> kinds;
  // A last piece with no comma after it ends at the text's size, and the step past it ends the
  // loop. Empty pieces are dropped: "unique,,wrap" gives two kinds.
  std::size_t from = 0;
  while (from < listed.size()) {
    const std::size_t comma = std::min(listed.find(',', from), listed.size());
    if (comma > from) kinds.push_back(listed.substr(from, comma - from));
    from = comma + 1;
  }
  return kinds;
}

TestRow test_row(const TestRecord &record) {
  const Json &summary = record.summary;
  TestRow row{record.name,
              record.source,
              record.sample,
              "",
              {},
              bounds_reached(summary),
              warning_kinds(record.warnings)};
  row.figures = {static_cast<double>(record.n),
                 static_cast<double>(record.m),
                 static_cast<double>(record.t),
                 figure(summary, "tree_height", nullptr),
                 figure(summary, "heavy_chains", nullptr),
                 figure(summary, "segments", "mean"),
                 figure(summary, "segments", "largest"),
                 figure(summary, "path_vertices", "mean"),
                 figure(summary, "path_vertices", "largest")};
  return row;
}

SubmissionColumn submission_column(const SubmissionRun &run, const std::vector<TestRow> &tests) {
  SubmissionColumn column{run, {}, {}};
  std::unordered_map<std::string, const RunCell *> by_test;
  // The pointers stay good because `run` is not changed here. If a test appears twice, its later
  // cell wins.
  for (const RunCell &cell : run.cells) by_test[cell.test] = &cell;
  for (const TestRow &test : tests) {
    const auto found = by_test.find(test.name);
    if (found == by_test.end()) {
      // The empty cell holds the test's place, since the page indexes cells by row.
      column.cells.emplace_back();
      continue;
    }
    const RunCell &cell = *found->second;
    column.cells.emplace_back(cell);
    if (cell.verdict == "OK" && (!column.slowest_ok || cell.cpu_seconds > *column.slowest_ok))
      column.slowest_ok = cell.cpu_seconds;
  }
  return column;
}

}  // namespace

ReportModel report_model(const std::string &title, const std::vector<TestRecord> &records,
                         const std::optional<RunResults> &run,
                         std::map<std::string, std::string> pictures) {
  ReportModel model;
  model.title = title;
  model.pictures = std::move(pictures);
  model.largest.assign(figure_names.size(), 0);
  std::unordered_map<std::string, std::string> first_with_input;
  for (const TestRecord &record : records) {
    TestRow row = test_row(record);
    // emplace keeps the first name stored for a digest, so if 01, 02 and 03 share an input, both
    // later ones point to 01.
    const auto [earlier, fresh] = first_with_input.emplace(record.input_sha256, record.name);
    if (!fresh) row.duplicate_of = earlier->second;
    for (std::size_t i = 0; i < row.figures.size(); ++i)
      if (row.figures[i]) model.largest[i] = std::max(model.largest[i], *row.figures[i]);
    model.tests.push_back(std::move(row));
  }
  model.run = run;
  if (model.run)
    for (const SubmissionRun &submission : model.run->submissions) {
      // The size before the push is the index this submission's column is about to get.
      if (model.main_accepted < 0 && submission.expected == "OK")
        model.main_accepted = static_cast<int>(model.submissions.size());
      model.submissions.push_back(submission_column(submission, model.tests));
    }
  return model;
}
