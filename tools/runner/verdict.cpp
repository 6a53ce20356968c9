// Verdicts from how a run ended; linear in what it wrote on standard error.
#include "tools/runner/verdict.h"

#include <signal.h>
#include <string.h>

#include <cstdio>

namespace {

// Turns the way a process ended into a verdict and a reason in words. run_verdict() checks the
// limits in a fixed order and returns at the first that matches, so an earlier cause hides a later
// one. When it returns nothing, the verdict is left to checker_verdict(), which reads the
// checker's exit status. Both name tables are indexed by the enum's value, so their order must
// follow Verdict's.
const char *const names[verdict_count] = {"OK", "WA", "PE", "TLE", "MLE", "OLE", "RE", "FAIL"};
const char *const lower_names[verdict_count] = {"ok",  "wa",  "pe", "tle",
                                                "mle", "ole", "re", "fail"};

// What the usual runtimes print when an allocation fails: C++, C's perror, Python, Java, Go.
const char *const allocation_failures[] = {"std::bad_alloc", "Cannot allocate memory",
                                           "MemoryError", "OutOfMemoryError", "out of memory"};

bool allocation_failed(const std::string &errors) {
  for (const char *words : allocation_failures)
    if (errors.find(words) != std::string::npos) return true;
  return false;
}

std::string megabytes(std::uint64_t bytes) {
  char text[32];
  // A megabyte here is 2^20 bytes: 268435456 gives "256.0 MB".
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1 << 20));
  return text;
}

// How a failed run ended: "exit status 3", "signal 11 (SIGSEGV)".
std::string ending(const ChildExit &run) {
  if (run.signal == 0) return "exit status " + std::to_string(run.status);
  // Null for a signal number without an abbreviation; the text then holds the number alone.
  const char *abbreviation = sigabbrev_np(run.signal);
  return "signal " + std::to_string(run.signal) +
         (abbreviation != nullptr ? std::string(" (SIG") + abbreviation + ")" : "");
}

}  // namespace

const char *verdict_name(Verdict verdict) { return names[static_cast<int>(verdict)]; }

std::optional<Verdict> verdict_named(const std::string &name) {
  // The match is exact, so "wa" is found while "WA" gives nothing.
  for (int k = 0; k < verdict_count; ++k)
    if (name == lower_names[k]) return static_cast<Verdict>(k);
  return std::nullopt;
}

ChildLimits child_limits(const RunLimits &limits) {
  ChildLimits child;
  child.cpu_seconds = limits.time_seconds;
  // With the default limit of 2 s the run may take 6 s of wall time, which leaves room for waiting
  // that uses no CPU.
  child.wall_seconds = limits.time_seconds * wall_time_factor;
  child.memory_bytes = limits.memory_bytes;
  child.stack_bytes = limits.stack_bytes;
  child.output_bytes = limits.output_bytes;
  return child;
}

long program_peak_kilobytes(const ChildExit &run) {
  return run.peak_kilobytes > run.borrowed_kilobytes ? run.peak_kilobytes : 0;
}

std::optional<RunJudgement> run_verdict(const ChildExit &run, const RunLimits &limits,
                                        const RunFacts &facts) {
  const bool failed = run.status != 0;
  char limit[64], wall[160];
  // Formatted first, because the wall-time text below quotes it.
  std::snprintf(limit, sizeof limit, "%g s", limits.time_seconds);
  std::snprintf(wall, sizeof wall, "wall time over %g times the %s limit, killed", wall_time_factor,
                limit);
  if (run.out_of_wall_time) return RunJudgement{Verdict::time_limit, wall};
  // The measured time counts by itself: a run that used 2.1 s under a 2 s limit gets TLE even if
  // it exited with status 0.
  if (run.out_of_cpu_time || run.signal == SIGXCPU || run.cpu_seconds > limits.time_seconds)
    return RunJudgement{Verdict::time_limit, std::string("CPU time over the ") + limit + " limit"};
  // An answer file that reached the limit counts only for a failed run. A program that ignores
  // SIGXFSZ sees its write fail and may exit by itself, while one that exited 0 with a file of
  // just that size goes on to the checker.
  if (run.signal == SIGXFSZ || (failed && facts.output_bytes >= limits.output_bytes))
    return RunJudgement{Verdict::output_limit,
                        "stopped writing past the " + megabytes(limits.output_bytes) + " limit"};
  const std::string memory = megabytes(limits.memory_bytes);
  if (failed && facts.static_bytes >= limits.memory_bytes)
    return RunJudgement{Verdict::memory_limit, "its static data alone take " +
                                                   megabytes(facts.static_bytes) + ", over the " +
                                                   memory + " limit (" + ending(run) + ")"};
  // The peak is a resident set, code included, while the kernel holds the data: a program the
  // limit stopped fails with a peak just under it, seldom at it.
  const std::uint64_t peak = static_cast<std::uint64_t>(program_peak_kilobytes(run)) << 10;
  // No test of `failed` here: a run that exited 0 is over the limit too once its peak reaches it.
  // An unknown peak is 0 and matches no limit above 0.
  if (peak >= limits.memory_bytes)
    return RunJudgement{Verdict::memory_limit, "its peak, stack included, " + megabytes(peak) +
                                                   ", reached the " + memory + " limit"};
  if (failed && allocation_failed(run.errors))
    return RunJudgement{Verdict::memory_limit,
                        "an allocation failed at the " + memory + " limit (" + ending(run) + ")"};
  // Both sides are multiplied to stay in integers. Under a 256 MB limit the bar is 230.4 MB: a
  // failure with a peak of 231 MB is MLE, one with 230 MB is RE.
  if (failed && peak * 10 >= limits.memory_bytes * 9)
    return RunJudgement{Verdict::memory_limit, "failed with its peak, " + megabytes(peak) +
                                                   ", within 10% of the " + memory + " limit (" +
                                                   ending(run) + ")"};
  if (failed) return RunJudgement{Verdict::runtime_error, ending(run)};
  return std::nullopt;
}

Verdict checker_verdict(const ChildExit &check) {
  if (check.status == 0) return Verdict::ok;
  if (check.status == 1) return Verdict::wrong_answer;
  if (check.status == 2) return Verdict::presentation_error;
  return Verdict::fail;
}
