// Least significant digit first, 11 bits at a time; a digit that all weights share costs no pass.
#include "graph/edge_sort.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int digit_bits = 11;
constexpr int digits = 6;  // 66 bits cover the 64 of a weight
constexpr std::uint64_t buckets = std::uint64_t{1} << digit_bits;

// The weight as an unsigned key in the same order: the sign bit flipped.
std::uint64_t key(const side &edge) {
  return static_cast<std::uint64_t>(edge.w) ^ (std::uint64_t{1} << 63);
}

std::uint64_t digit(std::uint64_t value, int d) {
  return value >> (d * digit_bits) & (buckets - 1);
}

}  // namespace

side *sort_edges(side *edges, side *spare, side *other_spare, std::int64_t count) {
  if (count < 2) return edges;
  static std::int64_t histogram[digits][buckets];
  std::fill(&histogram[0][0], &histogram[0][0] + digits * buckets, 0);
  for (std::int64_t i = 1; i <= count; ++i)
    for (int d = 0; d < digits; ++d) ++histogram[d][digit(key(edges[i]), d)];
  side *from = edges, *to = spare;
  for (int d = 0; d < digits; ++d) {
    std::int64_t *start = histogram[d];
    if (start[digit(key(edges[1]), d)] == count) continue;
    std::int64_t next = 1;
    for (std::uint64_t b = 0; b < buckets; ++b) next += std::exchange(start[b], next);
    for (std::int64_t i = 1; i <= count; ++i) to[start[digit(key(from[i]), d)]++] = from[i];
    from = to;
    to = to == spare ? other_spare : spare;
  }
  for (std::int64_t i = 1; i < count; ++i)
    if (from[i].w == from[i + 1].w) {
      std::sort(edges + 1, edges + count + 1, comp);
      return edges;
    }
  return from;
}
