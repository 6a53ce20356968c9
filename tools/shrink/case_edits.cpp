// Removing and folding vertices: one pass over values, edges and operations each.
#include "tools/shrink/case_edits.h"

#include <algorithm>
#include <map>
#include <utility>

// Builds smaller cases from one that is left unchanged. Vertices count from 1 while their values
// sit from index 0, hence the `v - 1`. Both edits give the vertices that stay new numbers in
// increasing order through a table, then rewrite edges and operation ends by it. The marks
// off_every_path() makes have the form without_vertices() takes.
std::optional<Case> without_vertices(const Case &instance, const std::vector<char> &gone,
                                     const std::vector<std::int64_t> &moved_to) {
  std::vector<std::int64_t> number(instance.values.size() + 1, 0);
  Case smaller;
  for (std::int64_t v = 1; v <= instance.n(); ++v)
    if (!gone[v]) {
      smaller.values.push_back(instance.values[v - 1]);
      number[v] = smaller.n();
    }
  if (smaller.values.empty()) return std::nullopt;
  for (const Case::Edge &edge : instance.edges)
    if (!gone[edge.u] && !gone[edge.v])
      smaller.edges.push_back({number[edge.u], number[edge.v], edge.w});
  for (Case::Operation operation : instance.operations) {
    for (std::int64_t *end : {&operation.x, &operation.y}) {
      if (gone[*end]) *end = moved_to[*end];
      // 0 stands for no place to move to. One end that cannot be placed gives up the whole case,
      // not just its operation.
      if (*end == 0 || gone[*end]) return std::nullopt;
      *end = number[*end];
    }
    smaller.operations.push_back(operation);
  }
  return smaller;
}

Case contracted(const Case &instance, const std::vector<std::int64_t> &parents,
                const std::vector<char> &merged) {
  const std::int64_t n = instance.n();
  // Each vertex's nearest unmerged ancestor (itself when kept), parents before children.
  std::vector<std::vector<std::int64_t>> children(n + 1);
  for (std::int64_t v = 2; v <= n; ++v) children[parents[v]].push_back(v);
  std::vector<std::int64_t> home(n + 1, 1), order = {1};
  // `order` grows while it is walked, so it is read by index: push_back() may move its storage.
  for (std::size_t k = 0; k < order.size(); ++k)
    for (std::int64_t child : children[order[k]]) {
      // On the chain 1-2-3 with 2 and 3 merged, home[2] becomes 1, and home[3] then takes home[2],
      // also 1.
      home[child] = merged[child] ? home[order[k]] : child;
      order.push_back(child);
    }
  std::vector<std::int64_t> number(n + 1, 0);
  Case smaller;
  for (std::int64_t v = 1; v <= n; ++v)
    if (home[v] == v) {
      smaller.values.push_back(instance.values[v - 1]);
      number[v] = smaller.n();
    }
  auto renumbered = [&](std::int64_t v) { return number[home[v]]; };
  // Per pair of new ends, the edge kept there and whether it still joins what it joined.
  std::map<std::pair<std::int64_t, std::int64_t>, std::pair<std::size_t, bool>> kept;
  for (const Case::Edge &edge : instance.edges) {
    const Case::Edge moved{renumbered(edge.u), renumbered(edge.v), edge.w};
    const bool folded = home[edge.u] != edge.u || home[edge.v] != edge.v;
    // A loop that was in the input unfolded is kept; only folding removes one.
    if (folded && moved.u == moved.v) continue;
    const auto found = kept.find(std::minmax(moved.u, moved.v));
    // Parallel edges that both still have their own ends stay side by side. They become one only
    // if this edge or the one kept there was moved by folding.
    if (found != kept.end() && (folded || found->second.second)) {
      Case::Edge &there = smaller.edges[found->second.first];
      // The strict comparison leaves the earlier of equal weights; a lighter edge takes over its
      // position in the list.
      if (moved.w < there.w) there = moved;
      found->second.second = true;
      continue;
    }
    kept[std::minmax(moved.u, moved.v)] = {smaller.edges.size(), folded};
    smaller.edges.push_back(moved);
  }
  for (Case::Operation operation : instance.operations)
    smaller.operations.push_back({renumbered(operation.x), renumbered(operation.y), operation.z});
  return smaller;
}

std::vector<char> off_every_path(const Case &instance, const std::vector<std::int64_t> &parents) {
  // The climb from an end stops at a vertex already cleared, as its ancestors were cleared with
  // it, so no vertex is cleared twice.
  std::vector<char> off(instance.values.size() + 1, 1);
  for (const Case::Operation &operation : instance.operations)
    for (std::int64_t end : {operation.x, operation.y})
      for (std::int64_t v = end; v != 0 && off[v]; v = parents[v]) off[v] = 0;
  // Kept even without operations, so that a vertex is left.
  off[1] = 0;
  return off;
}
