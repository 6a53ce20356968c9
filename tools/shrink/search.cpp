// The shrinking steps; each candidate is one trial, and a pass over n items tries O(n) of them
// at the worst, O(log n) when one part holds the fault; the tree's own shape O(m log m) per
// change; a round of tiny cases a fixed number of trials of a few vertices each.
#include "tools/shrink/search.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>
#include <utility>

#include "tools/shrink/case_edits.h"
#include "tools/shrink/tiny_cases.h"

namespace {

constexpr std::size_t few_numbers = 64;  // brought one by one toward their least
// A case above `few_vertices` vertices starts with a round of tiny cases, and any case gets one
// more once the steps stop helping. Tiny cases are drawn up to twice as large, as the larger
// ones fail far more often and the steps after take them down.
constexpr std::int64_t few_vertices = 4, tiny_vertices = 8, tiny_operations = 8;
constexpr int tiny_tries = 400, most_tiny_rounds = 2;

bool shows_fault(Verdict verdict) { return verdict != Verdict::ok && verdict != Verdict::fail; }

// Smaller by vertices, then by operations, then by edges: a tiny case with a vertex less is
// worth more operations, which the steps after drop again.
bool smaller_than(const Case &a, const Case &b) {
  auto size = [](const Case &c) {
    return std::make_tuple(c.n(), c.operations.size(), c.edges.size());
  };
  return size(a) < size(b);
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

// Halfway from `from` to `to`, in unsigned arithmetic so that no distance overflows.
std::int64_t halfway(std::int64_t from, std::int64_t to) {
  const std::uint64_t a = static_cast<std::uint64_t>(from), b = static_cast<std::uint64_t>(to);
  return static_cast<std::int64_t>(to >= from ? a + (b - a) / 2 : a - (a - b) / 2);
}

std::int64_t *value_at(Case &c, std::size_t i) { return &c.values[i]; }
std::int64_t *amount_at(Case &c, std::size_t i) { return &c.operations[i].z; }

}  // namespace

Search::Search(Judge &given_judge, const Case &given_original, const Trial &first,
               const SearchSettings &given_settings)
    : judge(given_judge),
      original(given_original),
      current(given_original),
      current_trial(first),
      allowed_warnings(first.warnings),
      settings(given_settings),
      only_crashes(first.result.verdict == Verdict::runtime_error ||
                   first.result.verdict == Verdict::time_limit) {}

bool Search::out_of_time() const { return std::chrono::steady_clock::now() >= settings.deadline; }

void Search::run(std::FILE *progress_to) {
  progress = progress_to;
  cheap_steps();
  if (current.n() > few_vertices) search_tiny();
  for (bool changed = true; changed && !out_of_time();) {
    changed = drop_operations() | keep_paths() | drop_edges_outside_tree() | drop_subtrees() |
              contract_edges() | drop_leaves() | lower_numbers();
    if (!changed) changed = search_tiny();
  }
}

bool Search::attempt(const std::optional<Case> &candidate, bool same_verdict) {
  if (!candidate || out_of_time()) return false;
  const Case &next = *candidate;
  if (next.n() > original.n() || next.edges.size() > original.edges.size() ||
      next.operations.size() > original.operations.size() ||
      static_cast<std::int64_t>(next.edges.size()) < next.n() - 1)
    return false;
  ++tried;
  least_tried |= next.n() == 1 && next.operations.empty();
  Trial trial = judge.trial(case_text(next), &allowed_warnings);
  if (!trial.valid) return false;
  const Verdict verdict = trial.result.verdict;
  only_crashes &= verdict == Verdict::runtime_error || verdict == Verdict::time_limit;
  if (!shows_fault(verdict)) return false;
  if ((same_verdict || settings.same_verdict) && verdict != current_trial.result.verdict)
    return false;
  current = next;
  current_trial = std::move(trial);
  ++changes;
  if (settings.kept) settings.kept(current);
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

bool Search::cheap_steps() {
  const CaseBounds &bounds = settings.bounds;
  return rank_weights() | all_to_least(value_at, current.values.size(), bounds.values) |
         all_to_least(amount_at, current.operations.size(), bounds.amounts);
}

bool Search::search_tiny() {
  const std::int64_t t = static_cast<std::int64_t>(current.operations.size());
  if (tiny_rounds == most_tiny_rounds || current.n() + t <= 2) return false;
  // A seed of its own per round, so that the cases tried do not hang on the time taken.
  TinyCases cases(settings.seed + static_cast<std::uint64_t>(tiny_rounds++), current,
                  settings.bounds);
  Case least;
  least.values = {nearest_zero(settings.bounds.values)};
  bool found = false;
  for (int k = 0; k < tiny_tries && !out_of_time(); ++k) {
    const Case tiny =
        k == 0 ? least
               : cases.next(std::min(tiny_vertices, current.n()),
                            std::min<std::int64_t>(tiny_operations, original.operations.size()));
    if (smaller_than(tiny, current)) found |= attempt(tiny, true);
  }
  return found;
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

bool Search::keep_paths() {
  const std::vector<char> off = off_every_path(current, tree_parents(current));
  if (std::find(off.begin() + 1, off.end(), 1) == off.end()) return false;
  return attempt(without_vertices(current, off, std::vector<std::int64_t>(off.size(), 0)));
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

bool Search::contract_edges() {
  std::vector<std::int64_t> parents, children;  // of the case after `seen` changes
  long seen = -1;
  auto refresh = [&] {
    if (seen == changes) return;
    parents = tree_parents(current);
    children.clear();
    for (std::int64_t v = 2; v <= current.n(); ++v) children.push_back(v);
    seen = changes;
  };
  return drop_runs(
      [&] {
        refresh();
        return children.size();
      },
      [&](std::size_t first, std::size_t last) -> std::optional<Case> {
        refresh();
        std::vector<char> merged(current.values.size() + 1, 0);
        for (std::size_t k = first; k < last; ++k) merged[children[k]] = 1;
        return contracted(current, parents, merged);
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

bool Search::all_to_least(const std::function<std::int64_t *(Case &, std::size_t)> &number,
                          std::size_t count, const Span &span) {
  Case least = current;
  const std::int64_t target = nearest_zero(span);
  bool changed = false;
  for (std::size_t i = 0; i < count; ++i)
    changed |= std::exchange(*number(least, i), target) != target;
  return changed && attempt(least);
}

bool Search::lower_each(const std::function<std::int64_t *(Case &, std::size_t)> &number,
                        std::size_t count, const Span &span) {
  const std::int64_t target = nearest_zero(span);
  // Runs of them to their least, as operations are dropped; a run already there is no candidate.
  bool lowered = drop_runs([&] { return count; },
                           [&](std::size_t first, std::size_t last) -> std::optional<Case> {
                             Case smaller = current;
                             bool changed = false;
                             for (std::size_t i = first; i < last; ++i)
                               changed |= std::exchange(*number(smaller, i), target) != target;
                             if (!changed) return std::nullopt;
                             return smaller;
                           });
  // Those the fault needs, by halving the distance: the least that keeps the failure where it
  // starts at a boundary (2^31 for 32-bit arithmetic), O(64) trials each, so only for a few.
  std::size_t needed = 0;
  for (std::size_t i = 0; i < count; ++i) needed += *number(current, i) != target;
  if (needed > few_numbers) return lowered;
  for (std::size_t i = 0; i < count && !out_of_time(); ++i)
    for (std::int64_t keeps = target; *number(current, i) != keeps;) {
      Case nearer = current;
      std::int64_t &value = *number(nearer, i);
      value = halfway(keeps, value);
      if (value == keeps) break;  // one apart: the fault needs the number as it is
      if (attempt(nearer))
        lowered = true;
      else
        keeps = value;
    }
  return lowered;
}

bool Search::rank_weights() {
  // Weights by rank keep the order of the edges, and with it the tree; they start from the
  // least weight the input has, so they stay within its range and the bounds.
  Case ranked = current;
  std::vector<std::int64_t> weights;
  for (const Case::Edge &edge : current.edges) weights.push_back(edge.w);
  std::sort(weights.begin(), weights.end());
  weights.erase(std::unique(weights.begin(), weights.end()), weights.end());
  const std::int64_t least = settings.bounds.weights.low;
  for (Case::Edge &edge : ranked.edges)
    edge.w = least + (std::lower_bound(weights.begin(), weights.end(), edge.w) - weights.begin());
  auto same_weight = [](const Case::Edge &a, const Case::Edge &b) { return a.w == b.w; };
  return !std::equal(ranked.edges.begin(), ranked.edges.end(), current.edges.begin(),
                     same_weight) &&
         attempt(ranked);
}

bool Search::lower_numbers() {
  const CaseBounds &bounds = settings.bounds;
  return rank_weights() | lower_each(value_at, current.values.size(), bounds.values) |
         lower_each(amount_at, current.operations.size(), bounds.amounts);
}
