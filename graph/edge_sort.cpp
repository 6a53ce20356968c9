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
    for (int place = 0; place < digits; ++place) ++histogram[place][digit(key(edges[i]), place)];
  side *from = edges, *into = spare;
  for (int place = 0; place < digits; ++place) {
    std::int64_t *start = histogram[place];
    if (start[digit(key(edges[1]), place)] == count) continue;
    std::int64_t slot = 1;
    for (std::uint64_t b = 0; b < buckets; ++b) slot += std::exchange(start[b], slot);
    for (std::int64_t i = 1; i <= count; ++i) into[start[digit(key(from[i]), place)]++] = from[i];
    from = into;
    into = into == spare ? other_spare : spare;
  }
  for (std::int64_t i = 1; i < count; ++i)
    if (from[i].w == from[i + 1].w) {
      std::sort(edges + 1, edges + count + 1, comp);
      return edges;
    }
  return from;
}
