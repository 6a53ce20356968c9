// `testset report DIR -o FILE`: the test set, and a run's results when given, as one HTML page.
// Reads tests.json and the results, runs two small programs per small test for its picture.
#pragma once

#include <string>

// Writes the page for `folder` to `output` in full or not at all; `results` is a run's results
// file (tools/testset/report/run_results.h), or empty for the tests alone. A manifest or
// results file that cannot be read is refused (exit_file_error).
void write_report(const std::string &folder, const std::string &output, const std::string &results);
