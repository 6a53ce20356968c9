// Drawing tiny cases: the pools built once from a sample of the case, then O(n + t) per case.
#include "tools/shrink/tiny_cases.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::size_t numbers_sampled = 24;  // of each kind, from the case
constexpr std::uint64_t far_one_in = 8;      // how rarely a number comes from a boundary

// `numbers` within `span`, each once.
std::vector<std::int64_t> within(std::vector<std::int64_t> numbers, const Span &span) {
  for (std::int64_t &number : numbers) number = std::clamp(number, span.low, span.high);
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

// The numbers near 0 and a sample of `seen`: most failures need nothing more, and sums of
// them draw no warning of wrapping.
std::vector<std::int64_t> near_pool(const Span &span, const std::vector<std::int64_t> &seen) {
  std::vector<std::int64_t> pool = {-2, -1, 0, 1, 2, 3, nearest_zero(span)};
  const std::size_t step = std::max<std::size_t>(1, seen.size() / numbers_sampled);
  for (std::size_t i = 0; i < seen.size(); i += step) pool.push_back(seen[i]);
  return within(pool, span);
}

// Where 32-bit arithmetic breaks.
std::vector<std::int64_t> far_pool(const Span &span) {
  constexpr std::int64_t two_31 = std::int64_t{1} << 31, two_32 = std::int64_t{1} << 32;
  return within({two_31, two_31 - 1, -two_31, -two_31 - 1, two_32}, span);
}

}  // namespace

TinyCases::TinyCases(std::uint64_t seed, const Case &source, const CaseBounds &bounds)
    : random(seed), weights(bounds.weights) {
  std::vector<std::int64_t> source_amounts;
  for (const Case::Operation &operation : source.operations) source_amounts.push_back(operation.z);
  values = {near_pool(bounds.values, source.values), far_pool(bounds.values)};
  amounts = {near_pool(bounds.amounts, source_amounts), far_pool(bounds.amounts)};
}

std::int64_t TinyCases::from(const Pools &pools) {
  const std::vector<std::int64_t> &pool =
      pools.far.empty() || below(far_one_in) != 0 ? pools.near : pools.far;
  return pool[below(pool.size())];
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
