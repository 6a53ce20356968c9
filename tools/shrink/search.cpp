// The shrinking steps; each candidate is one trial, and a pass over n items tries O(n) of them
// at the worst, O(log n) when one part holds the fault; the tree's own shape O(n) per trial.
#include "tools/shrink/search.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

namespace {

constexpr std::size_t few_numbers = 64;

bool shows_fault(Verdict verdict) { return verdict != Verdict::ok && verdict != Verdict::fail; }

// The case without the vertices marked `gone` (from index 1): their edges go, an operation's end
// at one of them moves to `moved_to` of it, and the others are numbered 1, 2, ... in order.
// Nothing when no vertex would be left or an end would move to a vertex that goes.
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
      if (*end == 0 || gone[*end]) return std::nullopt;
      *end = number[*end];
    }
    smaller.operations.push_back(operation);
  }
  return smaller;
}

// Edge indices of the tree the solver builds: per tree pair, its lightest edge, the first of
// equal ones.
std::vector<char> tree_edges(const Case &instance, const std::vector<std::int64_t> &parents) {
  std::map<std::pair<std::int64_t, std::int64_t>, std::size_t> lightest;
  for (std::size_t i = 0; i < instance.edges.size(); ++i) {
    const Case::Edge &edge = instance.edges[i];
    const bool tree_pair = parents[edge.u] == edge.v || parents[edge.v] == edge.u;
    if (!tree_pair || edge.u == edge.v) continue;
    const auto key = std::minmax(edge.u, edge.v);
    const auto found = lightest.find(key);
    if (found == lightest.end() || instance.edges[found->second].w > edge.w) lightest[key] = i;
  }
  std::vector<char> in_tree(instance.edges.size(), 0);
  for (const auto &entry : lightest) in_tree[entry.second] = 1;
  return in_tree;
}

}  // namespace

Search::Search(Judge &given_judge, const Case &given_original, const Trial &first,
               bool given_same_verdict, std::chrono::steady_clock::time_point given_deadline)
    : judge(given_judge),
      original(given_original),
      current(given_original),
      current_trial(first),
      allowed_warnings(first.warnings),
      same_verdict(given_same_verdict),
      deadline(given_deadline) {}

bool Search::out_of_time() const { return std::chrono::steady_clock::now() >= deadline; }

void Search::run(std::FILE *progress_to) {
  progress = progress_to;
  for (bool changed = true; changed && !out_of_time();)
    changed = drop_operations() | drop_edges_outside_tree() | drop_subtrees() | drop_leaves() |
              lower_numbers();
}

bool Search::attempt(const std::optional<Case> &candidate) {
  if (!candidate || out_of_time()) return false;
  const Case &next = *candidate;
  if (next.n() > original.n() || next.edges.size() > original.edges.size() ||
      next.operations.size() > original.operations.size() ||
      static_cast<std::int64_t>(next.edges.size()) < next.n() - 1)
    return false;
  ++tried;
  Trial trial = judge.trial(case_text(next), &allowed_warnings);
  if (!trial.valid || !shows_fault(trial.result.verdict)) return false;
  if (same_verdict && trial.result.verdict != current_trial.result.verdict) return false;
  current = next;
  current_trial = std::move(trial);
  ++changes;
  std::fprintf(progress, "shrink: n = %lld, m = %zu, t = %zu, %s (%ld steps tried)\n",
               static_cast<long long>(current.n()), current.edges.size(), current.operations.size(),
               verdict_name(current_trial.result.verdict), tried);
  std::fflush(progress);
  return true;
}

bool Search::drop_runs(
    const std::function<std::size_t()> &count,
    const std::function<std::optional<Case>(std::size_t, std::size_t)> &without) {
  bool dropped = false;
  for (std::size_t size = count(); size > 0 && !out_of_time(); size /= 2)
    for (std::size_t first = 0; first < count() && !out_of_time();) {
      if (attempt(without(first, std::min(first + size, count()))))
        dropped = true;
      else
        first += size;
    }
  return dropped;
}

bool Search::drop_operations() {
  return drop_runs([&] { return current.operations.size(); },
                   [&](std::size_t first, std::size_t last) -> std::optional<Case> {
                     Case smaller = current;
                     auto &operations = smaller.operations;
                     operations.erase(operations.begin() + first, operations.begin() + last);
                     return smaller;
                   });
}

bool Search::drop_edges_outside_tree() {
  std::vector<std::size_t> outside;  // edge indices, for the case as it was after `seen` changes
  long seen = -1;
  auto refresh = [&] {
    if (seen == changes) return;
    const std::vector<char> in_tree = tree_edges(current, tree_parents(current));
    outside.clear();
    for (std::size_t i = 0; i < in_tree.size(); ++i)
      if (!in_tree[i]) outside.push_back(i);
    seen = changes;
  };
  return drop_runs(
      [&] {
        refresh();
        return outside.size();
      },
      [&](std::size_t first, std::size_t last) -> std::optional<Case> {
        refresh();
        std::vector<char> drop(current.edges.size(), 0);
        for (std::size_t k = first; k < last; ++k) drop[outside[k]] = 1;
        Case smaller = current;
        smaller.edges.clear();
        for (std::size_t i = 0; i < current.edges.size(); ++i)
          if (!drop[i]) smaller.edges.push_back(current.edges[i]);
        return smaller;
      });
}

bool Search::drop_leaves() {
  std::vector<std::int64_t> leaves, neighbour;  // of the case after `seen` changes
  long seen = -1;
  auto refresh = [&] {
    if (seen == changes) return;
    const std::vector<std::int64_t> parents = tree_parents(current);
    std::vector<std::int64_t> degree(parents.size(), 0);
    neighbour.assign(parents.size(), 0);
    for (std::int64_t v = 2; v <= current.n(); ++v) {
      ++degree[v];
      ++degree[parents[v]];
      neighbour[v] = parents[v];
      neighbour[parents[v]] = v;  // for the root, its one child when it is a leaf
    }
    leaves.clear();
    for (std::int64_t v = 1; v <= current.n(); ++v)
      if (degree[v] == 1) leaves.push_back(v);
    seen = changes;
  };
  return drop_runs(
      [&] {
        refresh();
        return leaves.size();
      },
      [&](std::size_t first, std::size_t last) {
        refresh();
        std::vector<char> gone(current.values.size() + 1, 0);
        for (std::size_t k = first; k < last; ++k) gone[leaves[k]] = 1;
        return without_vertices(current, gone, neighbour);
      });
}

bool Search::drop_subtrees() {
  bool dropped = false;
  for (bool again = true; again && !out_of_time();) {
    again = false;
    const std::vector<std::int64_t> parents = tree_parents(current);
    const std::int64_t n = current.n();
    // Vertices in breadth-first order from the root, so that sizes add up from the back.
    std::vector<std::vector<std::int64_t>> children(n + 1);
    for (std::int64_t v = 2; v <= n; ++v) children[parents[v]].push_back(v);
    std::vector<std::int64_t> order = {1}, size(n + 1, 1);
    for (std::size_t k = 0; k < order.size(); ++k)
      for (std::int64_t child : children[order[k]]) order.push_back(child);
    for (std::size_t k = order.size(); k-- > 1;) size[parents[order[k]]] += size[order[k]];
    // One subtree near each size from half the tree down: O(log n) trials per cut.
    for (std::int64_t wanted = n / 2; wanted >= 2 && !again; wanted /= 2) {
      std::int64_t best = 0;
      for (std::int64_t v = 2; v <= n; ++v)
        if (best == 0 || std::llabs(size[v] - wanted) < std::llabs(size[best] - wanted)) best = v;
      if (best == 0) break;
      std::vector<char> gone(n + 1, 0);
      std::vector<std::int64_t> moved_to(n + 1, 0);
      for (std::size_t k = 0; k < order.size(); ++k) {
        const std::int64_t v = order[k];
        if (v == best || (v != 1 && gone[parents[v]])) {
          gone[v] = 1;
          moved_to[v] = parents[best];
        }
      }
      again = attempt(without_vertices(current, gone, moved_to));
      dropped |= again;
    }
  }
  return dropped;
}

bool Search::lower_each(const std::function<std::int64_t *(Case &, std::size_t)> &number,
                        std::size_t count) {
  // Runs of them to zero, as operations are dropped; a run already zero is no candidate.
  bool lowered = drop_runs([&] { return count; },
                           [&](std::size_t first, std::size_t last) -> std::optional<Case> {
                             Case smaller = current;
                             bool changed = false;
                             for (std::size_t i = first; i < last; ++i)
                               changed |= std::exchange(*number(smaller, i), 0) != 0;
                             if (!changed) return std::nullopt;
                             return smaller;
                           });
  // Those the fault needs, halved toward zero while it stays; worth it only for a few.
  std::size_t needed = 0;
  for (std::size_t i = 0; i < count; ++i) needed += *number(current, i) != 0;
  if (needed > few_numbers) return lowered;
  for (std::size_t i = 0; i < count && !out_of_time(); ++i)
    for (;;) {
      Case smaller = current;
      std::int64_t &value = *number(smaller, i);
      value /= 2;
      if (value == *number(current, i) || !attempt(smaller)) break;
      lowered = true;
    }
  return lowered;
}

bool Search::lower_numbers() {
  // Weights by rank keep the order of the edges, and with it the tree.
  Case ranked = current;
  std::vector<std::int64_t> weights;
  for (const Case::Edge &edge : current.edges) weights.push_back(edge.w);
  std::sort(weights.begin(), weights.end());
  weights.erase(std::unique(weights.begin(), weights.end()), weights.end());
  for (Case::Edge &edge : ranked.edges)
    edge.w = std::lower_bound(weights.begin(), weights.end(), edge.w) - weights.begin() + 1;
  auto same_weight = [](const Case::Edge &a, const Case::Edge &b) { return a.w == b.w; };
  bool lowered =
      !std::equal(ranked.edges.begin(), ranked.edges.end(), current.edges.begin(), same_weight) &&
      attempt(ranked);
  lowered |= lower_each([](Case &c, std::size_t i) { return &c.values[i]; }, current.values.size());
  lowered |= lower_each([](Case &c, std::size_t i) { return &c.operations[i].z; },
                        current.operations.size());
  return lowered;
}
