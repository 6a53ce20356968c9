// A missing member or one of another kind is refused, as a manifest's is.
#include "tools/testset/report/run_results.h"

#include "io/fail.h"
#include "tools/common/checked_file.h"
#include "tools/common/json.h"

namespace {

RunResults results_of(const JsonValue &document) {
  RunResults results;
  results.time_limit = document["time_limit"].number();
  if (!(results.time_limit > 0)) throw JsonError("time_limit is not above 0");
  const JsonValue &suggested = document["suggested_time_limit"];
  if (!suggested.is_null()) results.suggested_time_limit = suggested.number();
  for (const JsonValue &entry : document["submissions"].array()) {
    SubmissionRun submission{
        entry["name"].string(), entry["expected"].string(), entry["held"].boolean(), {}};
    for (const JsonValue &test : entry["tests"].array())
      submission.cells.push_back(
          {test["name"].string(), test["verdict"].string(), test["cpu_seconds"].number()});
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
