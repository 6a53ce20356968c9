// Verdicts from how a run ended; constant time.
#include "tools/runner/verdict.h"

#include <signal.h>

namespace {

const char *const names[verdict_count] = {"OK", "WA", "PE", "TLE", "MLE", "OLE", "RE", "FAIL"};
const char *const lower_names[verdict_count] = {"ok",  "wa",  "pe", "tle",
                                                "mle", "ole", "re", "fail"};

}  // namespace

const char *verdict_name(Verdict verdict) { return names[static_cast<int>(verdict)]; }

std::optional<Verdict> verdict_named(const std::string &name) {
  for (int k = 0; k < verdict_count; ++k)
    if (name == lower_names[k]) return static_cast<Verdict>(k);
  return std::nullopt;
}

ChildLimits child_limits(const RunLimits &limits) {
  ChildLimits child;
  child.cpu_seconds = limits.time_seconds;
  child.wall_seconds = limits.time_seconds * wall_time_factor;
  child.memory_bytes = limits.memory_bytes;
  child.stack_bytes = limits.stack_bytes;
  child.output_bytes = limits.output_bytes;
  return child;
}

std::optional<Verdict> run_verdict(const ChildExit &run, const RunLimits &limits,
                                   std::uint64_t output_bytes) {
  const bool failed = run.status != 0;
  if (run.out_of_wall_time || run.signal == SIGXCPU || run.cpu_seconds > limits.time_seconds)
    return Verdict::time_limit;
  if (run.signal == SIGXFSZ || (failed && output_bytes >= limits.output_bytes))
    return Verdict::output_limit;
  // The peak is a resident set, code included, while the kernel holds the data: a program the
  // limit stopped fails with a peak just under it, seldom at it. A peak no higher than this
  // process's own when it started the program is not the program's.
  const long own_peak = run.peak_kilobytes > run.forked_kilobytes ? run.peak_kilobytes : 0;
  const std::uint64_t peak = static_cast<std::uint64_t>(own_peak) << 10;
  if (peak >= limits.memory_bytes || (failed && peak * 10 >= limits.memory_bytes * 9))
    return Verdict::memory_limit;
  if (failed) return Verdict::runtime_error;
  return std::nullopt;
}

Verdict checker_verdict(const ChildExit &check) {
  if (check.status == 0) return Verdict::ok;
  if (check.status == 1) return Verdict::wrong_answer;
  if (check.status == 2) return Verdict::presentation_error;
  return Verdict::fail;
}
