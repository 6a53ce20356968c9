// Warning texts; the checks themselves live in uniqueness and wrap_bound.
#include "tools/validator/fragility.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "tools/common/allowed.h"

namespace {

// Turns two findings about a valid instance into texts for the setter. assess_fragility stores the
// exchangeable edge pair it is given and words a warning from it, then gets the bound on values
// from the instance's magnitudes and words a note, which is kept either way and repeated in a
// warning when values may wrap.
std::string edge_text(const Instance &instance, std::int64_t index) {
  const Edge &e = instance.edges[index];
  char text[96];
  std::snprintf(text, sizeof text, "edge %" PRId64 " (line %" PRId64 ", vertices %d and %d)",
                index + 1, edge_line(index), e.u, e.v);
  return text;
}

}  // namespace

Fragility assess_fragility(const Instance &instance, const std::optional<Exchange> &exchange) {
  Fragility fragility;
  fragility.exchange = exchange;
  if (const std::optional<Exchange> &pair = fragility.exchange) {
    // The edge earlier in the input is named first, and its weight is printed for both, since
    // exchangeable edges weigh the same.
    const std::int64_t first = std::min(pair->taken, pair->other);
    const std::int64_t second = std::max(pair->taken, pair->other);
    fragility.warnings.push_back(
        {tree_not_unique_kind,
         "the spanning tree is not unique: " + edge_text(instance, first) + " and " +
             edge_text(instance, second) + " both weigh " +
             std::to_string(instance.edges[first].w) +
             ", and a minimum spanning tree can take either in place of the "
             "other; the answer may depend on how a sort orders equal weights"});
  }
  fragility.bound = wrap_bound(instance.magnitudes);
  const std::string bound = "the largest absolute value plus the sum of absolute amounts is " +
                            decimal(fragility.bound.bound);
  // The two texts meet at a bound of 9223372035854775801: adding the largest running total,
  // 1000000006, gives 2^63 - 1, the last value that fits.
  if (fragility.bound.may_wrap) {
    fragility.bound_note = bound +
                           "; with a running total below 1000000007 added, that reaches "
                           "2^63 = 9223372036854775808";
    fragility.warnings.push_back(
        {may_wrap_kind, "values may pass the 64-bit limit: " + fragility.bound_note +
                            ", so the answer may depend on the exact shape of the segment tree"});
  } else {
    fragility.bound_note = bound +
                           ", at most 2^63 - 1000000007, so no value wraps and the answer is the "
                           "plain sum of path maxima on the tree";
  }
  return fragility;
}
