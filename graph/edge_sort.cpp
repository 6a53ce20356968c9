// Least significant digit first, 11 bits at a time; a digit that all weights share costs no pass.
// On several threads each pass cuts the list into ranges: each thread counts its range's
// digits, then moves its range to the places those counts give it, every range after those
// before it within each bucket, so the pass stays stable and the order is the one a single
// thread gives.
#include "graph/edge_sort.h"

#include <algorithm>
#include <utility>

#include "threads/start.h"

namespace {

constexpr int digit_bits = 11;
constexpr int digits = 6;  // 66 bits cover the 64 of a weight
constexpr std::uint64_t buckets = std::uint64_t{1} << digit_bits;
constexpr int max_workers = 4;
constexpr std::int64_t edges_per_worker = 1 << 16;  // below which a thread costs more than it saves

// The weight as an unsigned key in the same order: the sign bit flipped.
std::uint64_t key(const side &edge) {
  return static_cast<std::uint64_t>(edge.w) ^ (std::uint64_t{1} << 63);
}

std::uint64_t digit(std::uint64_t value, int d) {
  return value >> (d * digit_bits) & (buckets - 1);
}

// Each worker's edges, first to last, out of edges 1 to count.
struct Range {
  std::int64_t first, last;
};
Range range_of(int worker, int workers, std::int64_t count) {
  return {1 + count * worker / workers, count * (worker + 1) / workers};
}

}  // namespace

side *sort_edges(side *edges, side *spare, side *other_spare, std::int64_t count, int threads) {
  if (count < 2) return edges;
  const int workers = static_cast<int>(std::max<std::int64_t>(
      1, std::min<std::int64_t>({threads, max_workers, count / edges_per_worker})));
  // Each worker's count of every digit in its range, for the first pass and to tell which
  // digits all weights share (a digit's counts over the whole list do not change as edges
  // move); later passes count their own digit again, over the moved list.
  static std::int64_t histogram[max_workers][digits][buckets];
  run_in_parallel(workers, [&](int worker) {
    std::int64_t(&mine)[digits][buckets] = histogram[worker];
    std::fill(&mine[0][0], &mine[0][0] + digits * buckets, 0);
    const Range range = range_of(worker, workers, count);
    for (std::int64_t i = range.first; i <= range.last; ++i)
      for (int place = 0; place < digits; ++place) ++mine[place][digit(key(edges[i]), place)];
  });
  side *from = edges, *into = spare;
  bool counted = true;  // histogram holds the counts of `from` for the coming pass
  for (int place = 0; place < digits; ++place) {
    std::int64_t shared = 0;
    const std::uint64_t first_digit = digit(key(edges[1]), place);
    for (int worker = 0; worker < workers; ++worker)
      shared += histogram[worker][place][first_digit];
    if (shared == count) continue;
    if (!counted)
      run_in_parallel(workers, [&](int worker) {
        std::int64_t *mine = histogram[worker][place];
        std::fill(mine, mine + buckets, 0);
        const Range range = range_of(worker, workers, count);
        for (std::int64_t i = range.first; i <= range.last; ++i) ++mine[digit(key(from[i]), place)];
      });
    std::int64_t slot = 1;
    for (std::uint64_t b = 0; b < buckets; ++b)
      for (int worker = 0; worker < workers; ++worker)
        slot += std::exchange(histogram[worker][place][b], slot);
    run_in_parallel(workers, [&](int worker) {
      std::int64_t *start = histogram[worker][place];
      const Range range = range_of(worker, workers, count);
      for (std::int64_t i = range.first; i <= range.last; ++i)
        into[start[digit(key(from[i]), place)]++] = from[i];
    });
    from = into;
    into = into == spare ? other_spare : spare;
    counted = false;
  }
  for (std::int64_t i = 1; i < count; ++i)
    if (from[i].w == from[i + 1].w) {
      std::sort(edges + 1, edges + count + 1, comp);
      return edges;
    }
  return from;
}
