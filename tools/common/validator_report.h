// The one way the tools run the strict validator on an input and read its verdict, warnings
// and summary from its JSON report. One run of the validator; the report is a few hundred bytes.
#pragma once

#include <string>
#include <vector>

#include "tools/common/json_bytes.h"

struct ValidatorWarning {
  std::string kind;     // "tree-not-unique", ...
  std::string message;  // as the validator words it
};

struct ValidatorReport {
  bool valid = false;
  std::string error;  // why the input is invalid: "line 1, column 1: ...", without a file name
  std::vector<ValidatorWarning> warnings;  // of a valid input
  Json summary;                            // of a valid input, as the validator gave it
};

// Runs `validator --json OPTIONS... -` with `input` on standard input, its report written to
// `report_path`. A validator that neither accepts nor rejects the input (a bad option, a crash)
// or whose report does not read is refused with one line led by its name: its own status for a
// file error, usage or memory, else exit_file_error.
ValidatorReport validate_input(const std::string &validator,
                               const std::vector<std::string> &options, const std::string &input,
                               const std::string &report_path);
