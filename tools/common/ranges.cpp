// Both ends are read in unsigned arithmetic where they are subtracted, so that the widest range,
// -2^63 to 2^63 - 1, has a size.
#include "tools/common/ranges.h"

#include <cstring>
#include <string>
#include <utility>

namespace {

// Registers the bound options in a tool's option table and reads the values given for them back as
// checked 64-bit numbers. A tool extends its table first and parses its command line with it;
// read_range() then gathers both ends of one range, while bound_value() and bound_word() take one
// parsed option at a time. Sizes are registered and checked from the same table, so their least
// values stay in one place.
struct SizeBound {
  const char *name, *value_name;
  std::int64_t least;  // an instance has a vertex, and may have no edge or operation
};

constexpr SizeBound size_bounds[] = {{"max-n", "N", 1}, {"max-m", "M", 0}, {"max-t", "T", 0}};
constexpr const char *edge_bans[] = {"no-self-loops", "no-parallel-edges"};

// The last value given for `name`, every one given checked; `fallback` when none is.
std::optional<std::int64_t> given_end(const CommandLine &line, const char *name,
                                      std::optional<std::int64_t> fallback) {
  // No early exit at a match: with --vmin=1 --vmin=7 both values are parsed and 7 is kept.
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

const char *const bound_options_help =
    "      --max-n=N, --max-m=M, --max-t=T, --vmin=A, --vmax=B, --wmin=A,\n"
    "      --wmax=B, --zmin=A, --zmax=B, --no-self-loops, --no-parallel-edges\n";

std::vector<KnownOption> with_bound_options(std::vector<KnownOption> options) {
  for (const SizeBound &size : size_bounds) options.push_back({size.name, 0, size.value_name});
  options = with_range_options(std::move(options));
  for (const char *ban : edge_bans) options.push_back({ban, 0, nullptr});
  return options;
}

std::int64_t bound_value(const GivenOption &given) {
  // A name absent from size_bounds keeps this full range, so -5 is in range for --vmin but 0 is
  // too low for --max-n.
  std::int64_t least = INT64_MIN;
  for (const SizeBound &size : size_bounds)
    if (std::strcmp(given.known->name, size.name) == 0) least = size.least;
  return integer_value(given, least, INT64_MAX);
}

std::string bound_word(const GivenOption &given) {
  const std::string option = std::string("--") + given.known->name;
  if (given.known->value_name == nullptr) return option;
  return option + "=" + std::to_string(bound_value(given));
}

ValueRange read_range(const CommandLine &line, const RangeOptions &options,
                      const ValueRange &fallback) {
  const ValueRange range{given_end(line, options.low, fallback.low),
                         given_end(line, options.high, fallback.high)};
  // An end missing from both the line and the fallback leaves that side open; equal ends pass.
  if (range.low && range.high && *range.low > *range.high)
    fail_usage(std::string("--") + options.low + "=" + std::to_string(*range.low) + " is above --" +
               options.high + "=" + std::to_string(*range.high));
  return range;
}

wide range_size(std::int64_t low, std::int64_t high) {
  // Widened before the 1 is added, since in 64 bits the full range would wrap to 0. From -3 to 2
  // the unsigned difference is 5, giving 6.
  return wide{static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low)} + 1;
}
