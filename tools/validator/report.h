// The validator's report on standard output: the verdict, the warnings and the summary, as
// lines a setter reads or as one JSON object for scripts. Cost is a few lines of output.
#pragma once

#include <cstdio>
#include <string>

#include "tools/validator/fragility.h"
#include "tools/validator/summary.h"

void print_text(std::FILE *out, const std::string &input, const Fragility &fragility,
                const Summary &summary);

void print_json(std::FILE *out, const std::string &input, const Fragility &fragility,
                const Summary &summary);

// An input that breaks a rule, as a JSON object: {"input", "verdict": "invalid", "error"}.
void print_json_refusal(std::FILE *out, const std::string &input, const std::string &error);
