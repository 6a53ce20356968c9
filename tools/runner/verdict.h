// The verdict of one run of a solution on one test, from how it ended and what the checker said.
// Linear in what it wrote on standard error.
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
  // A quarter of the memory limit unless given: glibc reserves every new thread's stack at the
  // stack limit's size, and the reservation counts against the memory limit (RLIMIT_DATA).
  std::uint64_t stack_bytes = std::uint64_t{64} << 20;
  std::uint64_t output_bytes = std::uint64_t{64} << 20;
};

// The stack limit a memory limit gives when none is set.
constexpr std::uint64_t default_stack_bytes(std::uint64_t memory_bytes) { return memory_bytes / 4; }

// What the kernel is asked to hold a run to: wall time is capped at this multiple of the time.
constexpr double wall_time_factor = 3;
ChildLimits child_limits(const RunLimits &limits);

// What the runner knows of a run beside how it ended.
struct RunFacts {
  std::uint64_t output_bytes = 0;  // the size of its answer file
  std::uint64_t static_bytes = 0;  // the writable memory its program file maps at start
};

struct RunJudgement {
  Verdict verdict;
  std::string reason;  // why, for the reader: "signal 11 (SIGSEGV)", "CPU time over 0.5 s"
};

// The verdict of a run that needs no checker, in this order: TLE (the CPU or wall time ran
// out), OLE (it was stopped writing past the limit, or failed after reaching it), MLE (its
// static data alone are over the memory limit; its peak, stack included, reached the limit; or
// it failed with an allocation's failure on standard error, or with its peak within 10% of the
// limit), RE (any other failure). A peak no higher than the runner's own by the end of the
// run is not the program's. Nothing for a run that exited 0 within its limits: the checker
// judges that one.
std::optional<RunJudgement> run_verdict(const ChildExit &run, const RunLimits &limits,
                                        const RunFacts &facts);

// The program's own peak resident set in kilobytes, or 0 when it stayed at or below the runner's
// (ChildExit::borrowed_kilobytes), which is all the kernel then says of it.
long program_peak_kilobytes(const ChildExit &run);

// The checker's exit status as a verdict: 0 OK, 1 WA, 2 PE, anything else FAIL.
Verdict checker_verdict(const ChildExit &check);
