// The ranges a setter bounds (vertex values, edge weights, operation amounts): one table of
// their options, read alike by the generator and the validator; and the validator's bound
// options around them, which the test-set builder passes on. A scan of the command line each.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "io/options.h"
#include "tools/common/wide.h"

struct RangeOptions {
  const char *low, *high;  // the options' names, without the dashes
};

inline constexpr RangeOptions value_options{"vmin", "vmax"};
inline constexpr RangeOptions weight_options{"wmin", "wmax"};
inline constexpr RangeOptions amount_options{"zmin", "zmax"};
inline constexpr const RangeOptions *range_options[] = {&value_options, &weight_options,
                                                        &amount_options};

// `options` and, after them, the validator's bounds: --max-n, --max-m, --max-t, both options of
// every range, --no-self-loops and --no-parallel-edges.
std::vector<KnownOption> with_bound_options(std::vector<KnownOption> options);
// Their lines for a tool's --help.
extern const char *const bound_options_help;

// A bound option's value, checked as the validator takes it: a size's maximum from 1 for n and
// from 0 for m and t, a range's end any signed 64-bit number.
std::int64_t bound_value(const GivenOption &given);

// A bound option as the validator's command line takes it ("--max-n=5", "--no-self-loops"), its
// value checked by bound_value().
std::string bound_word(const GivenOption &given);

// A range as the command line gives it: either end may be missing.
struct ValueRange {
  std::optional<std::int64_t> low, high;
};

// A range with both ends.
struct Span {
  std::int64_t low, high;
};

// `options` and, after them, both options of every range, each taking a signed 64-bit number.
std::vector<KnownOption> with_range_options(std::vector<KnownOption> options);

// The range `options` names as `line` gives it, an end not given taken from `fallback`. Every
// value given must be a signed 64-bit number and the last one counts; a low end above the high
// end is refused.
ValueRange read_range(const CommandLine &line, const RangeOptions &options,
                      const ValueRange &fallback = {});

// How many whole numbers lie from `low` to `high` (low <= high): up to 2^64.
wide range_size(std::int64_t low, std::int64_t high);
