// A required member missing or of another kind is refused, as a manifest's is; the members only
// some runs have (no accepted submission, no slow one) may be missing or null.
#include "tools/testset/report/run_results.h"

#include <algorithm>

#include "io/fail.h"
#include "tools/common/checked_file.h"
#include "tools/common/json_bytes.h"

namespace {

// Reads a run's results file into RunResults. read_run_results parses the text and results_of
// copies out the members, going through optional_number for those that may be missing or null. A
// JsonError on the way, from the parser or from a check here, leaves as a Refusal that names the
// path.
std::optional<double> optional_number(const Json &object, const char *name) {
  const auto value = object.find(name);
  if (value == object.end() || value->is_null()) return std::nullopt;
  return value->get<double>();
}

RunResults results_of(const Json &document) {
  RunResults results;
  results.time_limit = document.at("time_limit").get<double>();
  // Written as a negation so that a NaN, which compares false with everything, is refused too.
  if (!(results.time_limit > 0)) throw JsonError("time_limit is not above 0");
  results.slowest_accepted = optional_number(document, "slowest_accepted");
  results.suggested_time_limit = optional_number(document, "suggested_time_limit");
  // Gathered before the submissions, because each of them looks itself up here. Without the member
  // the list stays empty and no submission is marked.
  std::vector<std::string> passing;
  if (document.contains("would_pass_suggested"))
    for (const Json &name : json_array(document.at("would_pass_suggested")))
      passing.push_back(json_bytes(name));
  for (const Json &entry : json_array(document.at("submissions"))) {
    SubmissionRun submission{json_bytes(entry.at("name")),
                             json_bytes(entry.at("expected")),
                             entry.at("held").get<bool>(),
                             {},
                             optional_number(entry, "fastest_time_limit_exceeded"),
                             false};
    // The names must match exactly; a listed name that no submission has is ignored.
    submission.would_pass_suggested =
        std::find(passing.begin(), passing.end(), submission.name) != passing.end();
    for (const Json &run : json_array(entry.at("runs")))
      submission.cells.push_back({json_bytes(run.at("test")), json_bytes(run.at("verdict")),
                                  run.at("seconds").get<double>()});
    results.submissions.push_back(std::move(submission));
  }
  return results;
}

}  // namespace

RunResults read_run_results(const std::string &path) {
  try {
    return reading_json([&] { return results_of(parse_json(read_whole_file(path))); });
  } catch (const JsonError &error) {
    throw Refusal(exit_file_error, path + ": cannot be read as a run's results: " + error.what());
  }
}
