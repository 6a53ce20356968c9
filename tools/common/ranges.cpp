// Both ends are read in unsigned arithmetic where they are subtracted, so that the widest range,
// -2^63 to 2^63 - 1, has a size.
#include "tools/common/ranges.h"

#include <cstring>
#include <string>

namespace {

// The last value given for `name`, every one given checked; `fallback` when none is.
std::optional<std::int64_t> given_end(const CommandLine &line, const char *name,
                                      std::optional<std::int64_t> fallback) {
  for (const GivenOption &given : line.options)
    if (std::strcmp(given.known->name, name) == 0)
      fallback = integer_value(given, INT64_MIN, INT64_MAX);
  return fallback;
}

}  // namespace

std::vector<KnownOption> with_range_options(std::vector<KnownOption> options) {
  for (const RangeOptions *range : range_options) {
    options.push_back({range->low, 0, "A"});
    options.push_back({range->high, 0, "B"});
  }
  return options;
}

ValueRange read_range(const CommandLine &line, const RangeOptions &options,
                      const ValueRange &fallback) {
  const ValueRange range{given_end(line, options.low, fallback.low),
                         given_end(line, options.high, fallback.high)};
  if (range.low && range.high && *range.low > *range.high)
    fail_usage(std::string("--") + options.low + "=" + std::to_string(*range.low) + " is above --" +
               options.high + "=" + std::to_string(*range.high));
  return range;
}

wide range_size(std::int64_t low, std::int64_t high) {
  return wide{static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low)} + 1;
}
