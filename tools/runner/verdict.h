// The verdict of one run of a solution on one test, from how it ended and what the checker said.
// Constant time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/common/process.h"

enum class Verdict {
  ok,
  wrong_answer,
  presentation_error,
  time_limit,
  memory_limit,
  output_limit,
  runtime_error,
  fail
};

constexpr int verdict_count = 8;

// "OK", "WA", "PE", "TLE", "MLE", "OLE", "RE", "FAIL".
const char *verdict_name(Verdict verdict);
// The verdict a lower-case name stands for ("ok", "wa", ...), as --expect takes it.
std::optional<Verdict> verdict_named(const std::string &name);

struct RunLimits {
  double time_seconds = 2;
  std::uint64_t memory_bytes = std::uint64_t{256} << 20;
  std::uint64_t stack_bytes = std::uint64_t{256} << 20;
  std::uint64_t output_bytes = std::uint64_t{64} << 20;
};

// What the kernel is asked to hold a run to: wall time is capped at this multiple of the time.
constexpr double wall_time_factor = 3;
ChildLimits child_limits(const RunLimits &limits);

// The verdict of a run that needs no checker: TLE (the CPU or wall time ran out), OLE (it was
// stopped writing past the limit, or failed after reaching it), MLE (its peak reached the limit,
// or it failed after its peak came within 10% of it; a peak no higher than the runner's own
// peak when it started the program is not the program's), RE (any other failure). Nothing for a run
// that exited 0 within its limits: the checker judges that one.
std::optional<Verdict> run_verdict(const ChildExit &run, const RunLimits &limits,
                                   std::uint64_t output_bytes);

// The checker's exit status as a verdict: 0 OK, 1 WA, 2 PE, anything else FAIL.
Verdict checker_verdict(const ChildExit &check);
