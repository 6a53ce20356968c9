// The runner's lines, summary and JSON; linear in the tests.
#include "tools/runner/report.h"

#include <array>

#include "io/fail.h"
#include "tools/common/json_bytes.h"

namespace {

// Turns test results into lines for a reader or into one JSON object, without changing them. One
// function prints a single result as it comes; the summary and the JSON go over the whole vector
// and share the same helpers for the counts and the slowest test, so the two forms agree. Whether
// the expectation held is worked out separately and handed to both as `held`. Output goes to the
// caller's stream and is not flushed here.
double megabytes(long kilobytes) { return static_cast<double>(kilobytes) / 1024; }

// The verdict's integer value is the index, so the values must stay within 0 to verdict_count - 1.
// The printers cast the index back to get the name.
std::array<int, verdict_count> counts(const std::vector<TestResult> &results) {
  std::array<int, verdict_count> count{};
  for (const TestResult &result : results) ++count[static_cast<int>(result.verdict)];
  return count;
}

// Null when there are no results. The comparison is strict, so the earliest of equally slow tests
// wins; the pointer goes into `results` and lives no longer than it.
const TestResult *slowest(const std::vector<TestResult> &results) {
  const TestResult *found = nullptr;
  for (const TestResult &result : results)
    if (found == nullptr || result.run.cpu_seconds > found->run.cpu_seconds) found = &result;
  return found;
}

}  // namespace

void print_result(std::FILE *out, const TestResult &result) {
  const long peak = program_peak_kilobytes(result.run);
  // A peak of 0 means that none could be told apart, so borrowed_kilobytes is shown as an upper
  // bound: 3686 reads "under 3.6 MB".
  std::fprintf(out, "%s: %s, %.2f s, %s%.1f MB", printable(result.test->name).c_str(),
               verdict_name(result.verdict), result.run.cpu_seconds, peak == 0 ? "under " : "",
               megabytes(peak == 0 ? result.run.borrowed_kilobytes : peak));
  if (result.verdict != Verdict::ok && !result.detail.empty())
    std::fprintf(out, ", %s", result.detail.c_str());
  std::fputc('\n', out);
}

bool expectation_held(const std::vector<TestResult> &results, Verdict expected) {
  const int found = counts(results)[static_cast<int>(expected)];
  // Of ten tests with nine OK and one WA, an expected OK fails and an expected WA holds. With no
  // tests OK holds, as 0 equals 0, and every other verdict fails.
  if (expected == Verdict::ok) return found == static_cast<int>(results.size());
  return found > 0;
}

void print_summary(std::FILE *out, const std::vector<TestResult> &results, const RunLimits &limits,
                   Verdict expected, bool held) {
  std::fprintf(out, "%zu %s:", results.size(), results.size() == 1 ? "test" : "tests");
  const auto count = counts(results);
  // The first count printed follows a space and the later ones a comma, wherever the zero counts
  // fall: "3 tests: 2 OK, 1 WA".
  const char *separator = " ";
  for (int k = 0; k < verdict_count; ++k)
    if (count[k] > 0) {
      std::fprintf(out, "%s%d %s", separator, count[k], verdict_name(static_cast<Verdict>(k)));
      separator = ", ";
    }
  std::fputc('\n', out);
  // No line at all without tests. 1.5 s of a 2 s limit reads 75%; the limit must be above 0, which
  // the option's parser sees to.
  if (const TestResult *found = slowest(results))
    std::fprintf(out, "slowest: %s, %.2f s of the %g s limit (%.0f%%)\n", found->test->name.c_str(),
                 found->run.cpu_seconds, limits.time_seconds,
                 100 * found->run.cpu_seconds / limits.time_seconds);
  std::fprintf(out, "expected %s%s: %s\n", expected == Verdict::ok ? "all " : "at least one ",
               verdict_name(expected), held ? "held" : "not held");
}

void print_json(std::FILE *out, const std::vector<TestResult> &results,
                const RunnerSettings &settings, std::optional<Verdict> expected, bool held) {
  std::fputs("{\"tests\":[", out);
  for (std::size_t i = 0; i < results.size(); ++i) {
    const TestResult &result = results[i];
    const long peak = program_peak_kilobytes(result.run);
    // Names and details go through json_string for quoting. A peak of 0 is written as null, not as
    // a number, and forked_resident_kilobytes then carries the bound that print_result shows as
    // "under".
    std::fprintf(out,
                 "%s{\"name\":%s,\"verdict\":\"%s\",\"exit_status\":%d,\"signal\":%d,"
                 "\"cpu_seconds\":%.3f,\"wall_seconds\":%.3f,\"peak_resident_kilobytes\":%s,"
                 "\"forked_resident_kilobytes\":%ld,"
                 "\"detail\":%s}",
                 i == 0 ? "" : ",", json_string(result.test->name).c_str(),
                 verdict_name(result.verdict), result.run.status, result.run.signal,
                 result.run.cpu_seconds, result.run.wall_seconds,
                 peak == 0 ? "null" : std::to_string(peak).c_str(), result.run.borrowed_kilobytes,
                 json_string(result.detail).c_str());
  }
  std::fputs("],\"counts\":{", out);
  const auto count = counts(results);
  // Zero counts are written here, unlike in the summary, so a reader finds every verdict's key.
  for (int k = 0; k < verdict_count; ++k)
    std::fprintf(out, "%s\"%s\":%d", k == 0 ? "" : ",", verdict_name(static_cast<Verdict>(k)),
                 count[k]);
  const RunLimits &limits = settings.limits;
  // The time limit appears twice with the same value, once at the top level and once in `limits`.
  // Sizes are shifted back from bytes to whole megabytes, so 268435456 gives 256 and a fraction is
  // dropped.
  std::fprintf(out,
               "},\"time_limit\":%g,\"limits\":{\"time_seconds\":%g,\"wall_seconds\":%g,"
               "\"memory_megabytes\":%llu,\"stack_megabytes\":%llu,\"output_megabytes\":%llu},"
               "\"stdio\":%s,\"slowest\":",
               limits.time_seconds, limits.time_seconds, limits.time_seconds * wall_time_factor,
               static_cast<unsigned long long>(limits.memory_bytes >> 20),
               static_cast<unsigned long long>(limits.stack_bytes >> 20),
               static_cast<unsigned long long>(limits.output_bytes >> 20),
               settings.stdio ? "true" : "false");
  if (const TestResult *found = slowest(results))
    std::fprintf(out, "{\"name\":%s,\"cpu_seconds\":%.3f}", json_string(found->test->name).c_str(),
                 found->run.cpu_seconds);
  else
    std::fputs("null", out);
  // `expected` is null when no expectation was given; run_solution has still judged `held` as if
  // OK had been asked for.
  std::fprintf(out, ",\"expected\":%s,\"held\":%s}\n",
               expected ? json_string(verdict_name(*expected)).c_str() : "null",
               held ? "true" : "false");
}
