// The validator as a child and its report parsed; every surprise becomes one refusal.
#include "tools/common/validator_report.h"

#include "io/fail.h"
#include "tools/common/checked_file.h"
#include "tools/common/child_complaint.h"
#include "tools/common/process.h"

// Runs the validator as a child with its report going to a file, then turns exit status and JSON
// into one result. The status is judged first, as the report is parsed only after 0 or
// exit_bad_input, and the verdict must then agree with it. A bad status or an unreadable report
// leaves as a Refusal.
ValidatorReport validate_input(const std::string &validator,
                               const std::vector<std::string> &options, const std::string &input,
                               const std::string &report_path) {
  ChildRun run{{validator, "--json"}, input, report_path, "", {}};
  run.argv.insert(run.argv.end(), options.begin(), options.end());
  run.argv.push_back("-");
  const ChildExit exit = run_child(run);
  if (exit.status != 0 && exit.status != exit_bad_input) {
    // A child ended by a signal has status -1, which is none of these, so it is refused with
    // exit_file_error.
    const bool own = exit.status == exit_file_error || exit.status == exit_usage ||
                     exit.status == exit_no_memory;
    throw Refusal(own ? exit.status : exit_file_error, complaint(run, exit));
  }
  ValidatorReport report;
  // Without a slash rfind gives npos, and npos + 1 is 0: the whole name is kept.
  const std::string who = run.argv[0].substr(run.argv[0].rfind('/') + 1);
  try {
    reading_json([&] {
      const Json document = parse_json(read_whole_file(report_path));
      report.valid = json_bytes(document.at("verdict")) == "valid";
      if (report.valid != (exit.status == 0)) throw JsonError("the verdict and the status differ");
      if (!report.valid) {
        report.error = json_bytes(document.at("error"));
        const std::string lead = "standard input: ";
        if (report.error.compare(0, lead.size(), lead) == 0) report.error.erase(0, lead.size());
        // Leaves only the lambda; warnings and summary stay empty for a rejected input.
        return;
      }
      for (const Json &warning : json_array(document.at("warnings")))
        report.warnings.push_back(
            {json_bytes(warning.at("kind")), json_bytes(warning.at("message"))});
      report.summary = document.at("summary");
    });
  } catch (const JsonError &error) {
    throw Refusal(exit_file_error, who + ": its report cannot be read: " + error.what());
  }
  return report;
}
