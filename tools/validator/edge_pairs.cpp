// Buckets keep input order, so within a bucket the first edge met on a pair is its earliest.
#include "tools/validator/edge_pairs.h"

#include <algorithm>

// Counts self-loops and repeated vertex pairs by sorting edge indices into buckets by smaller
// endpoint, then scanning each bucket with a stamp per larger endpoint. Direction does not matter:
// 1-2 and 2-1 are one pair.
EdgePairs count_edge_pairs(std::int64_t n, const std::vector<Edge> &edges) {
  EdgePairs pairs;
  const std::size_t vertices = static_cast<std::size_t>(n);
  std::vector<std::int32_t> start(vertices + 2, 0);
  for (const Edge &e : edges) {
    if (e.u == e.v)
      ++pairs.self_loops;
    else
      ++start[std::min(e.u, e.v) + 1];
  }
  // Turns counts into bounds: bucket a runs from start[a] up to, not including, start[a + 1]. With
  // n = 3 and edges 1-2, 2-1 and 1-3, bucket 1 is 0 to 3 and the others are empty.
  for (std::size_t a = 1; a <= vertices + 1; ++a) start[a] += start[a - 1];
  std::vector<std::int32_t> bucketed(static_cast<std::size_t>(start[vertices + 1]));
  std::vector<std::int32_t> filled(start.begin(), start.end() - 1);
  for (std::size_t i = 0; i < edges.size(); ++i)
    if (edges[i].u != edges[i].v)
      bucketed[filled[std::min(edges[i].u, edges[i].v)]++] = static_cast<std::int32_t>(i);

  std::vector<std::int32_t> seen_in(vertices + 1, 0), earliest(vertices + 1, 0);
  for (std::int32_t a = 1; a <= n; ++a) {
    for (std::int32_t k = start[a]; k < start[a + 1]; ++k) {
      const std::int32_t i = bucketed[k];
      const std::int32_t b = std::max(edges[i].u, edges[i].v);
      // The stamp is the bucket's own number, so the table needs no clearing between buckets.
      if (seen_in[b] != a) {
        seen_in[b] = a;
        earliest[b] = i;
        continue;
      }
      ++pairs.parallel;
      // Buckets go by vertex, not by input order, so the smallest index has to be kept.
      if (pairs.first_parallel < 0 || i < pairs.first_parallel) {
        pairs.first_parallel = i;
        pairs.twin = earliest[b];
      }
    }
  }
  return pairs;
}
