// Trying one case: the validator, the solver and the solution as children; linear in their
// output.
#include "tools/shrink/judge.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <utility>

#include "io/fail.h"
#include "tools/common/checked_file.h"

namespace {

// The values of every "kind" field of the validator's JSON report: the warnings' kinds.
std::vector<std::string> warning_kinds(const std::string &report) {
  std::vector<std::string> kinds;
  const std::string key = "\"kind\":\"";
  // The search goes on from the start of the value just taken, so each match moves forward.
  for (std::size_t at = report.find(key); at != std::string::npos; at = report.find(key, at)) {
    at += key.size();
    kinds.push_back(report.substr(at, report.find('"', at) - at));
  }
  return kinds;
}

// Without a newline find() gives npos, and substr() then returns the whole text.
std::string first_line(const std::string &text) { return text.substr(0, text.find('\n')); }

}  // namespace

Judge::Judge(const JudgeSettings &given)
    : settings(given), test{"case", scratch / "case.in", scratch / "case.ans"} {}

std::string Judge::in_words(std::string message) const {
  // The two files come before the folder because their paths begin with its path: replaced first,
  // the folder would leave "shrink's scratch folder/case.in" behind. Each search resumes after the
  // words put in, so they are not searched again.
  for (const auto &[path, words] : {std::pair<std::string, std::string>{test.input, "the case"},
                                    {test.answer, "the case's answer"},
                                    {scratch.path(), "shrink's scratch folder"}})
    for (std::size_t at = message.find(path); at != std::string::npos;
         at = message.find(path, at + words.size()))
      message.replace(at, path.size(), words);
  return message;
}

// Runs validator, solver and solution in turn, each on what the step before left in the scratch
// folder. A case that is not acceptable comes back with `refusal` set, while a tool that fails for
// another reason throws. The same two paths serve every trial, so each one overwrites the last.
Trial Judge::trial(const std::string &text, const std::vector<std::string> *allowed) {
  Trial trial;
  std::ofstream written(test.input, std::ios::binary | std::ios::trunc);
  written << text;
  // Closing flushes the text, so a failed write shows in the check below and the children find the
  // file whole.
  written.close();
  if (!written)
    throw Refusal(exit_file_error, std::string("shrink's scratch folder cannot take the case: ") +
                                       std::strerror(errno));
  ChildRun validate;
  validate.argv = {settings.validator, "--json"};
  validate.argv.insert(validate.argv.end(), settings.validator_options.begin(),
                       settings.validator_options.end());
  validate.argv.push_back(test.input);
  validate.standard_output = scratch / "report.json";
  const ChildExit validated = run_child(validate);
  const std::string report = read_whole_file(validate.standard_output);
  if (validated.status != 0) {
    // Only exit_bad_input speaks of the case; any other failure is the validator's own and ends
    // the search with its status.
    if (validated.status != exit_bad_input)
      throw Refusal(validated.status, in_words(first_line(validated.errors)));
    const std::string key = "\"error\":\"";
    const std::size_t at = report.find(key);
    trial.refusal = at == std::string::npos ? report : report.substr(at + key.size());
    // Cut at the last quote, not the next, so quotes inside the message survive and the report's
    // closing characters go.
    trial.refusal = in_words(trial.refusal.substr(0, trial.refusal.rfind('"')));
    return trial;
  }
  // Filled in before the check against `allowed`, so a refused case still tells what it drew.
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
  // The validator has accepted the case, so a failure here is no property of it and cannot be
  // returned as a refusal.
  if (solved.status != 0)
    throw Refusal(solved.status == exit_no_memory ? exit_no_memory : exit_file_error,
                  "the project's solver " + settings.solver +
                      " cannot solve a valid case: " + in_words(first_line(solved.errors)));
  // Read before the solution starts, so `expected` holds what the solver wrote.
  trial.expected = read_whole_file(test.answer);
  try {
    trial.result = run_test(test, settings.runner);
  } catch (const Refusal &refusal) {
    throw Refusal(refusal.status, in_words(refusal.what()));
  }
  return trial;
}
