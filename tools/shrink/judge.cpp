// Trying one case: the validator, the solver and COMMAND as children; linear in their output.
#include "tools/shrink/judge.h"

#include <algorithm>
#include <fstream>

#include "io/fail.h"

namespace {

// The values of every "kind" field of the validator's JSON report: the warnings' kinds.
std::vector<std::string> warning_kinds(const std::string &report) {
  std::vector<std::string> kinds;
  const std::string key = "\"kind\":\"";
  for (std::size_t at = report.find(key); at != std::string::npos; at = report.find(key, at)) {
    at += key.size();
    kinds.push_back(report.substr(at, report.find('"', at) - at));
  }
  return kinds;
}

std::string whole_file(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

Judge::Judge(const JudgeSettings &given)
    : settings(given), test{"case", scratch / "case.in", scratch / "case.ans"} {}

Trial Judge::trial(const std::string &text, const std::vector<std::string> *allowed) {
  Trial trial;
  std::ofstream(test.input, std::ios::binary | std::ios::trunc) << text;
  ChildRun validate;
  validate.argv = {settings.validator, "--json"};
  validate.argv.insert(validate.argv.end(), settings.validator_options.begin(),
                       settings.validator_options.end());
  validate.argv.push_back(test.input);
  validate.standard_output = scratch / "report.json";
  const ChildExit validated = run_child(validate);
  const std::string report = whole_file(validate.standard_output);
  if (validated.status != 0) {
    if (validated.status != exit_bad_input)
      throw Refusal(validated.status, validated.errors.substr(0, validated.errors.find('\n')));
    const std::string key = "\"error\":\"";
    const std::size_t at = report.find(key);
    trial.refusal = at == std::string::npos ? report : report.substr(at + key.size());
    trial.refusal = trial.refusal.substr(0, trial.refusal.rfind('"'));
    return trial;
  }
  trial.warnings = warning_kinds(report);
  if (allowed != nullptr)
    for (const std::string &kind : trial.warnings)
      if (std::find(allowed->begin(), allowed->end(), kind) == allowed->end()) {
        trial.refusal = "it draws the warning " + kind + ", which the input did not";
        return trial;
      }
  trial.valid = true;
  ChildRun solve;
  solve.argv = {settings.solver, test.input};
  solve.standard_output = test.answer;
  const ChildExit solved = run_child(solve);
  if (solved.status != 0)
    throw Refusal(solved.status == exit_no_memory ? exit_no_memory : exit_file_error,
                  settings.solver + " cannot solve a valid case: " +
                      solved.errors.substr(0, solved.errors.find('\n')));
  trial.expected = whole_file(test.answer);
  trial.result = run_test(test, settings.runner);
  return trial;
}
