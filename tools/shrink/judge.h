// Whether a case still shows the fault: valid for the validator within the setter's bounds,
// with the warnings it draws, the project solver's answer, and the solution's verdict on it.
// Four processes per case: validate, solver, the solution and check.
#pragma once

#include <string>
#include <vector>

#include "tools/common/scratch.h"
#include "tools/runner/runner.h"

struct JudgeSettings {
  RunnerSettings runner;                       // the solution, its limits and the checker
  std::vector<std::string> validator_options;  // the setter's bounds, as the validator takes them
  std::string validator, solver;               // the project's tools
};

struct Trial {
  bool valid = false;                 // valid, and drawing only allowed warnings
  std::string refusal;                // why not
  std::vector<std::string> warnings;  // the kinds of warning it drew
  std::string expected;               // the solver's answer
  TestResult result;                  // the solution's run on it
};

class Judge {
 public:
  explicit Judge(const JudgeSettings &settings);
  // Writes `text`, an instance, to a scratch file and tries it; the solution runs only on a
  // valid case whose warnings are all `allowed` ones (any, when null). Messages name no scratch
  // path.
  Trial trial(const std::string &text, const std::vector<std::string> *allowed);

 private:
  std::string in_words(std::string message) const;  // scratch paths told in words

  JudgeSettings settings;
  ScratchFolder scratch;
  TestCase test;
};
