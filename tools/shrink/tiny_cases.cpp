// Drawing tiny cases: the pools built once from a sample of the case, then O(n + t) per case.
#include "tools/shrink/tiny_cases.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::size_t numbers_sampled = 24;  // of each kind, from the case

// The numbers within `span` worth trying: near 0, the ends of the span, the boundaries where
// 32- and 64-bit arithmetic break, and a sample of `seen`.
std::vector<std::int64_t> pool_of(const Span &span, const std::vector<std::int64_t> &seen) {
  constexpr std::int64_t two_31 = std::int64_t{1} << 31, two_32 = std::int64_t{1} << 32;
  std::vector<std::int64_t> pool = {-2,        -1,         1,        2,           3,
                                    two_31,    two_31 - 1, -two_31,  -two_31 - 1, two_32,
                                    INT64_MAX, INT64_MIN,  span.low, span.high};
  const std::size_t step = std::max<std::size_t>(1, seen.size() / numbers_sampled);
  for (std::size_t i = 0; i < seen.size(); i += step) pool.push_back(seen[i]);
  for (std::int64_t &number : pool) number = std::clamp(number, span.low, span.high);
  pool.push_back(nearest_zero(span));
  std::sort(pool.begin(), pool.end());
  pool.erase(std::unique(pool.begin(), pool.end()), pool.end());
  return pool;
}

}  // namespace

TinyCases::TinyCases(std::uint64_t seed, const Case &source, const CaseBounds &bounds)
    : random(seed), weights(bounds.weights) {
  std::vector<std::int64_t> source_amounts;
  for (const Case::Operation &operation : source.operations) source_amounts.push_back(operation.z);
  values = pool_of(bounds.values, source.values);
  amounts = pool_of(bounds.amounts, source_amounts);
}

Case TinyCases::next(std::int64_t most_vertices, std::int64_t most_operations) {
  const std::int64_t n = 1 + static_cast<std::int64_t>(below(most_vertices));
  const std::int64_t t = static_cast<std::int64_t>(below(most_operations + 1));
  Case tiny;
  for (std::int64_t v = 0; v < n; ++v) tiny.values.push_back(from(values));
  std::vector<std::uint64_t> ranks;
  for (std::int64_t rank = 0; rank + 1 < n; ++rank) ranks.push_back(rank);
  for (std::size_t k = ranks.size(); k > 1; --k) std::swap(ranks[k - 1], ranks[below(k)]);
  for (std::int64_t v = 2; v <= n; ++v) {
    std::int64_t u = 1 + static_cast<std::int64_t>(below(v - 1)), w = v;
    if (below(2) != 0) std::swap(u, w);
    // Distinct while the input's range holds them; a tie past it draws its warning.
    const std::uint64_t room = static_cast<std::uint64_t>(weights.high) - weights.low;
    const std::int64_t weight =
        static_cast<std::int64_t>(std::min(room, ranks[v - 2]) + weights.low);
    tiny.edges.push_back({u, w, weight});
  }
  for (std::int64_t k = 0; k < t; ++k) {
    const std::int64_t x = 1 + static_cast<std::int64_t>(below(n));
    tiny.operations.push_back({x, 1 + static_cast<std::int64_t>(below(n)), from(amounts)});
  }
  return tiny;
}
