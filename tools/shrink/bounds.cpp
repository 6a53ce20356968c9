// The setter's ranges read once; the weights' range from one pass over the input's edges.
#include "tools/shrink/bounds.h"

#include <algorithm>

namespace {

// Turns the setter's options into three spans, a missing end becoming the 64-bit limit, then
// replaces the weights' span by the least and greatest weight among the input's edges.
Span span_given(const CommandLine &line, const RangeOptions &options) {
  const ValueRange range = read_range(line, options);
  return {range.low.value_or(INT64_MIN), range.high.value_or(INT64_MAX)};
}

}  // namespace

CaseBounds case_bounds(const CommandLine &line, const Case &original) {
  CaseBounds bounds{span_given(line, value_options), span_given(line, amount_options),
                    span_given(line, weight_options)};
  // With no edge there is no weight to start from, so the setter's span stays.
  if (original.edges.empty()) return bounds;
  Span own{original.edges[0].w, original.edges[0].w};
  for (const Case::Edge &edge : original.edges) {
    own.low = std::min(own.low, edge.w);
    own.high = std::max(own.high, edge.w);
  }
  bounds.weights = own;
  return bounds;
}

std::int64_t nearest_zero(const Span &span) {
  // [3, 9] gives 3, [-9, -3] gives -3, [-2, 5] gives 0.
  return span.low > 0 ? span.low : span.high < 0 ? span.high : 0;
}
