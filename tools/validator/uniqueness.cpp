// The components before a group are the same whatever order earlier groups took, so each group
// is judged on its own; a cycle's closing edge and any group edge on that cycle can trade places.
#include "tools/validator/uniqueness.h"

#include <algorithm>

#include "tools/validator/disjoint_sets.h"

namespace {

struct Entry {
  std::int64_t w;
  std::uint64_t pair;  // smaller endpoint in the high half, larger in the low half
  std::int32_t index;
};

// A group edge between two components, named by their roots before the group.
struct Crossing {
  std::int32_t a, b, index;
};

// The first edge on the path from `from` to `to` through `taken`, a forest on component roots
// (vertices 1 to n): adjacency in one table, then a search back from `to`. Runs once, O(n + m).
std::int32_t edge_on_path(std::int64_t n, const std::vector<Crossing> &taken, std::int32_t from,
                          std::int32_t to) {
  const std::size_t vertices = static_cast<std::size_t>(n);
  std::vector<std::int32_t> start(vertices + 2, 0), around(2 * taken.size());
  for (const Crossing &c : taken) {
    ++start[c.a + 1];
    ++start[c.b + 1];
  }
  for (std::size_t x = 1; x <= vertices + 1; ++x) start[x] += start[x - 1];
  std::vector<std::int32_t> filled(start.begin(), start.end() - 1);
  for (std::size_t k = 0; k < taken.size(); ++k) {
    around[filled[taken[k].a]++] = static_cast<std::int32_t>(k);
    around[filled[taken[k].b]++] = static_cast<std::int32_t>(k);
  }
  // way[x]: the crossing that leads from x one step towards `to`; -1 while x is unreached.
  std::vector<std::int32_t> way(vertices + 1, -1), frontier{to};
  for (std::size_t head = 0; head < frontier.size(); ++head) {
    const std::int32_t x = frontier[head];
    for (std::int32_t j = start[x]; j < start[x + 1]; ++j) {
      const Crossing &c = taken[around[j]];
      const std::int32_t y = c.a == x ? c.b : c.a;
      if (y == to || way[y] >= 0) continue;
      way[y] = around[j];
      frontier.push_back(y);
    }
  }
  return taken[way[from]].index;
}

}  // namespace

std::optional<Exchange> exchangeable_edges(std::int64_t n, const std::vector<Edge> &edges) {
  std::vector<Entry> sorted;
  sorted.reserve(edges.size());
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const Edge &e = edges[i];
    if (e.u == e.v) continue;
    const std::uint64_t low = static_cast<std::uint64_t>(std::min(e.u, e.v));
    const std::uint64_t high = static_cast<std::uint64_t>(std::max(e.u, e.v));
    sorted.push_back({e.w, low << 32 | high, static_cast<std::int32_t>(i)});
  }
  std::sort(sorted.begin(), sorted.end(), [](const Entry &a, const Entry &b) {
    return a.w != b.w ? a.w < b.w : a.pair < b.pair;
  });

  DisjointSets sets(n);
  std::vector<Crossing> group;
  for (std::size_t first = 0, last; first < sorted.size(); first = last) {
    group.clear();
    for (last = first; last < sorted.size() && sorted[last].w == sorted[first].w; ++last) {
      const Entry &e = sorted[last];
      if (last > first && e.pair == sorted[last - 1].pair) continue;  // the same tree pair
      const std::int32_t a = sets.find(static_cast<std::int32_t>(e.pair >> 32));
      const std::int32_t b = sets.find(static_cast<std::int32_t>(e.pair & 0xffffffff));
      if (a != b) group.push_back({a, b, e.index});
    }
    for (std::size_t k = 0; k < group.size(); ++k) {
      if (sets.join(group[k].a, group[k].b)) continue;
      const std::vector<Crossing> taken(group.begin(), group.begin() + k);
      return Exchange{edge_on_path(n, taken, group[k].a, group[k].b), group[k].index};
    }
  }
  return std::nullopt;
}
