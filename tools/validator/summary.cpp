// Bound checks over the extremes the strict pass gathered.
#include "tools/validator/summary.h"

#include <algorithm>

namespace {

// A minimum is held against the smallest number seen and a maximum against the largest: weights
// from 3 to 9 under a maximum of 10 are recorded as limit 10, seen 9. An empty list leaves seen
// absent, but the bound is still listed.
void add_range(std::vector<BoundReach> &reach, const ValueRange &range,
               const std::optional<Span> &span, const RangeOptions &options) {
  if (range.low)
    reach.push_back({std::string("--") + options.low, *range.low,
                     span ? std::optional<std::int64_t>(span->low) : std::nullopt});
  if (range.high)
    reach.push_back({std::string("--") + options.high, *range.high,
                     span ? std::optional<std::int64_t>(span->high) : std::nullopt});
}

}  // namespace

Summary summarize(const Instance &instance, const SetterBounds &bounds) {
  // The tree facts are not computed here and stay as Summary constructs them.
  Summary summary;
  summary.n = instance.n;
  summary.m = instance.m;
  summary.t = instance.t;
  summary.pairs = instance.pairs;
  summary.values = instance.values;
  summary.weights = instance.weights;
  summary.amounts = instance.amounts;

  // An alias for summary.bounds. The order of the pushes below is the order in which both reports
  // list the bounds, and a bound the setter did not give is left out.
  std::vector<BoundReach> &reach = summary.bounds;
  if (bounds.max_n) reach.push_back({"--max-n", *bounds.max_n, instance.n});
  if (bounds.max_m) reach.push_back({"--max-m", *bounds.max_m, instance.m});
  if (bounds.max_t) reach.push_back({"--max-t", *bounds.max_t, instance.t});
  add_range(reach, bounds.values, summary.values, value_options);
  add_range(reach, bounds.weights, summary.weights, weight_options);
  add_range(reach, bounds.amounts, summary.amounts, amount_options);
  return summary;
}
