// What the report page shows, gathered from the manifest's records and the last run's results
// and apart from the reading of either file: so that the page is drawn, and tested, from values.
// Linear in tests x submissions.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/testset/record.h"
#include "tools/testset/report/run_results.h"

// The strength table's figures, one column each, in the page's order.
extern const std::vector<std::string> figure_names;

struct TestRow {
  std::string name, source;
  bool sample = false;
  std::string duplicate_of;  // the earlier test with the same input bytes, or empty
  std::vector<std::optional<double>> figures;  // as figure_names; none where not given
  std::string bounds;                          // "reached/given", or "-" with none given
  std::vector<std::string> warnings;           // the validator's it drew, as the record lists them
};

struct SubmissionColumn {
  SubmissionRun run;                          // as read: the name, expectation, margins
  std::optional<double> slowest_ok;           // its slowest OK run
  std::vector<std::optional<RunCell>> cells;  // one per test row; none when it was not run
};

struct ReportModel {
  std::string title;
  std::vector<TestRow> tests;
  std::vector<double> largest;  // each figure's largest over the tests, for the bars
  std::optional<RunResults> run;
  std::vector<SubmissionColumn> submissions;
  int main_accepted = -1;                       // the first accepted submission's column, or -1
  std::map<std::string, std::string> pictures;  // a small test's name to its SVG picture
};

ReportModel report_model(const std::string &title, const std::vector<TestRecord> &records,
                         const std::optional<RunResults> &run,
                         std::map<std::string, std::string> pictures);
