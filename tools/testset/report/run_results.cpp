// A required member missing or of another kind is refused, as a manifest's is; the members only
// some runs have (no accepted submission, no slow one) may be missing or null.
#include "tools/testset/report/run_results.h"

#include <algorithm>

#include "io/fail.h"
#include "tools/common/checked_file.h"
#include "tools/common/json.h"

namespace {

std::optional<double> optional_number(const JsonValue &object, const char *name) {
  const JsonValue *value = object.find(name);
  if (value == nullptr || value->is_null()) return std::nullopt;
  return value->number();
}

RunResults results_of(const JsonValue &document) {
  RunResults results;
  results.time_limit = document["time_limit"].number();
  if (!(results.time_limit > 0)) throw JsonError("time_limit is not above 0");
  results.slowest_accepted = optional_number(document, "slowest_accepted");
  results.suggested_time_limit = optional_number(document, "suggested_time_limit");
  std::vector<std::string> passing;
  if (const JsonValue *names = document.find("would_pass_suggested"))
    for (const JsonValue &name : names->array()) passing.push_back(name.string());
  for (const JsonValue &entry : document["submissions"].array()) {
    SubmissionRun submission{entry["name"].string(),
                             entry["expected"].string(),
                             entry["held"].boolean(),
                             {},
                             optional_number(entry, "fastest_time_limit_exceeded"),
                             false};
    submission.would_pass_suggested =
        std::find(passing.begin(), passing.end(), submission.name) != passing.end();
    for (const JsonValue &run : entry["runs"].array())
      submission.cells.push_back(
          {run["test"].string(), run["verdict"].string(), run["seconds"].number()});
    results.submissions.push_back(std::move(submission));
  }
  return results;
}

}  // namespace

RunResults read_run_results(const std::string &path) {
  try {
    return results_of(JsonValue::parse(read_whole_file(path)));
  } catch (const JsonError &error) {
    throw Refusal(exit_file_error, path + ": cannot be read as a run's results: " + error.what());
  }
}
