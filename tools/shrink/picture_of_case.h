// The picture of the case shrink found, with the operation where its failure shows drawn thick:
// that operation found by halving the case's operations (about log2 t trials), the picture drawn
// by the validator beside shrink (`validate --dot --op=K`), so that one writer draws them all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/shrink/case.h"
#include "tools/shrink/judge.h"

// The operation, from 1, from which `found` fails as `failure`: the case cut after it fails that
// way, and the case cut before it does not (it passes, fails otherwise, or is not valid). Found
// by halving, so where the failure comes and goes along the operations it is one such
// operation, the first when the failure stays once it has shown. 0 when the case fails so with
// no operation at all. Cut cases may draw only the warnings in `allowed`.
std::int64_t failing_operation(Judge &judge, const Case &found, Verdict failure,
                               const std::vector<std::string> &allowed);

// Writes to `dot_path` the validator's picture of the instance in `case_path`, operation
// `operation` thick (0: none). The validator's refusal is passed on with its status (1 above
// the most vertices it draws); `dot_path` is written only when the picture is whole.
void write_picture(const std::string &validator, const std::string &case_path,
                   std::int64_t operation, const std::string &dot_path);
