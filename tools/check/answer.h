// An answer as the checker reads it: tokens separated by any whitespace, each a number in the
// strict form (tools/common/decimal.h): the total, the final maximum, and nothing after them.
// Reads as the bytes arrive; memory is constant whatever the file holds.
#pragma once

#include <cstdint>
#include <string>

#include "tools/common/input_bytes.h"

struct Answer {
  std::int64_t total = 0, maximum = 0;
  // What keeps it from being an answer ("the total is missing", ...); empty when it is one.
  std::string fault;
};

// Reads `bytes` up to the first fault or to their end.
Answer read_answer(InputBytes &bytes);

// The two numbers' names in messages: "the total", "the final maximum".
extern const char *const answer_numbers[2];
