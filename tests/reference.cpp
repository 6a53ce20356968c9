// Reference solvers for small and medium instances; vectors sized from the input, no checks.
// Built with one of the PLANTED_ switches below, the model is a known wrong solution for the
// tests of the runner and of shrink (tests/planted/); the suite's own reference sets none.
#include "tests/reference.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

using i64 = std::int64_t;
using u64 = std::uint64_t;
#ifdef PLANTED_NO_FLOOR
constexpr i64 sentinel = INT64_MIN;  // a path maximum as low as the values go
#else
// A floor under path maxima: a lone vertex left at -3000000000 contributes -2147483647. Both
// solvers start from it, so they agree on such paths.
constexpr i64 sentinel = -2147483647;
#endif
#ifdef PLANTED_32_BIT_VALUES
using Value = std::int32_t;  // values and pending additions cut to 32 bits
#else
using Value = i64;
#endif
constexpr i64 modulus = 1000000007;

// Signed overflow is undefined in C++, so the sum is formed in unsigned arithmetic, where
// INT64_MAX plus 1 wraps to INT64_MIN.
i64 wrap_add(i64 a, i64 b) { return static_cast<i64>(static_cast<u64>(a) + static_cast<u64>(b)); }

struct Numbers {
  const std::string &text;
  std::size_t at = 0;
  // A minus met anywhere before the next digit sets the sign. Multiplying by 2^64 - 1 negates
  // modulo 2^64, so -9223372036854775808 comes out exact. Past the end of the text the result is
  // 0.
  i64 next() {
    auto digit = [](signed char c) { return c >= '0' && c <= '9'; };
    u64 value = 0;
    u64 sign = 1;
    while (at < text.size() && !digit(static_cast<signed char>(text[at]))) {
      if (text[at] == '-') sign = 0 - u64{1};
      ++at;
    }
    while (at < text.size() && digit(static_cast<signed char>(text[at])))
      value = value * 10 + static_cast<u64>(text[at++] - '0');
    ++at;
    return static_cast<i64>(value * sign);
  }
};

struct Edge {
  i64 u, v, w;
};

struct Instance {
  i64 n, m, t;
  std::vector<i64> value;                 // by vertex
  std::vector<std::pair<i64, i64>> tree;  // spanning-tree edges in the order Kruskal takes them
  std::vector<std::array<i64, 3>> operations;
};

Instance parse_and_span(const std::string &text) {
  Numbers numbers{text};
  Instance instance;
  instance.n = numbers.next();
  instance.m = numbers.next();
  instance.t = numbers.next();
  instance.value.assign(instance.n + 1, 0);
  for (i64 i = 1; i <= instance.n; ++i) instance.value[i] = numbers.next();
  std::vector<Edge> edges(instance.m + 1);
  for (i64 i = 1; i <= instance.m; ++i) {
    edges[i].u = numbers.next();
    edges[i].v = numbers.next();
    edges[i].w = numbers.next();
  }
  std::sort(edges.begin() + 1, edges.end(), [](const Edge &a, const Edge &b) { return a.w < b.w; });
  std::vector<i64> parent(instance.n + 1);
  for (i64 i = 1; i <= instance.n; ++i) parent[i] = i;
  // Finds the root of x, then hangs the vertices passed directly under it. With parents 4 to 3 to
  // 2 to 1, check(4) returns 1 and leaves 4 and 3 both pointing at 1.
  auto check = [&](i64 x) {
    i64 root = x;
    while (parent[root] != root) root = parent[root];
    while (parent[x] != root) x = std::exchange(parent[x], root);
    return root;
  };
  // Ends on the number of edges taken and not on m, so the graph has to be connected; with n = 1
  // it takes none.
  for (i64 i = 1; static_cast<i64>(instance.tree.size()) < instance.n - 1; ++i) {
    if (check(edges[i].u) == check(edges[i].v)) continue;
    parent[check(edges[i].u)] = edges[i].v;
    instance.tree.push_back({edges[i].u, edges[i].v});
  }
  for (i64 i = 0; i < instance.t; ++i) {
    i64 x = numbers.next(), y = numbers.next(), z = numbers.next();
    instance.operations.push_back({x, y, z});
  }
  return instance;
}

std::string answer(i64 total, i64 maximum) {
  return std::to_string(total) + "\n" + std::to_string(maximum);
}

}  // namespace

std::string brute_force_answer(const std::string &text) {
  Instance instance = parse_and_span(text);
  const i64 n = instance.n;
  std::vector<std::vector<i64>> neighbours(n + 1);
  for (auto [u, v] : instance.tree) {
    neighbours[u].push_back(v);
    neighbours[v].push_back(u);
  }
  std::vector<i64> father(n + 1, 0), depth(n + 1, 0), queue = {1};
  std::vector<bool> seen(n + 1, false);
  seen[1] = true;
  for (std::size_t head = 0; head < queue.size(); ++head)
    for (i64 y : neighbours[queue[head]])
      if (!seen[y]) {
        seen[y] = true;
        father[y] = queue[head];
        depth[y] = depth[queue[head]] + 1;
        queue.push_back(y);
      }
  std::vector<i64> &value = instance.value;
  i64 total = 0;
  for (const auto &operation : instance.operations) {
    i64 x = operation[0], y = operation[1], z = operation[2];
    i64 best = sentinel;
    auto visit = [&](i64 vertex) {
      value[vertex] = wrap_add(value[vertex], z);
      best = std::max(best, value[vertex]);
    };
    while (x != y) {
      // The reference names x or y itself, so the assignment below moves that end up one edge.
      // With 2 and 3 both children of 1, x climbs to 1, then y does, and the visit after the loop
      // counts vertex 1 once.
      i64 &deeper = depth[x] >= depth[y] ? x : y;
      visit(deeper);
      deeper = father[deeper];
    }
    visit(x);
    // The remainder keeps the sign of the dividend, so a total of -5 stays -5.
    total = wrap_add(total, best) % modulus;
  }
  return answer(total, *std::max_element(value.begin() + 1, value.end()));
}

namespace {

// The recursive scheme exactly as first written down, tables sized from n.
struct Model {
  i64 n;
  std::vector<i64> point, next, to, father, deep, son, size, top, pos, leaf;
  std::vector<Value> val, col;
  std::vector<char> visited;
  i64 slots = 0, order = 0;

  explicit Model(i64 vertices)
      : n(vertices),
        point(n + 1),
        next(2 * n),
        to(2 * n),
        father(n + 1),
        deep(n + 1),
        son(n + 1),
        size(n + 1),
        top(n + 1),
        pos(n + 1),
        leaf(n + 1),
        val(4 * n + 4),
        col(4 * n + 4),
        visited(n + 1) {}

  // New edges go to the front of the list, so neighbours are met in the reverse of the order
  // added. That order settles ties between equally large children, and with them the chains. Slot
  // 0 stays unused and ends a list.
  void add(i64 u, i64 v) {
    ++slots;
    next[slots] = point[u];
    to[slots] = v;
    point[u] = slots;
  }
  void dfs1(i64 x) {
#ifdef PLANTED_DEEP_FRAMES
    volatile char frame[1024];  // a kilobyte of stack per level of the tree
    frame[0] = static_cast<char>(x);
    frame[sizeof frame - 1] = frame[0];
#endif
    visited[x] = 1;
    size[x] = 1;
    for (i64 e = point[x]; e != 0; e = next[e]) {
      i64 y = to[e];
      if (visited[y]) continue;
      father[y] = x;
      deep[y] = deep[x] + 1;
      dfs1(y);
      size[x] += size[y];
      // son[x] and size[0] start at 0, so the first child wins; the strict comparison keeps the
      // earlier of two equal ones.
      if (size[y] > size[son[x]]) son[x] = y;
    }
  }
  // Going down the largest child first gives each chain consecutive positions from its top
  // downwards, so one segment-tree range can cover a stretch of it. leaf is the inverse of pos.
  void dfs2(i64 x, i64 tp) {
    visited[x] = 1;
    top[x] = tp;
    leaf[++order] = x;
    pos[x] = order;
    if (son[x] != 0 && !visited[son[x]]) dfs2(son[x], tp);
    for (i64 e = point[x]; e != 0; e = next[e])
      if (!visited[to[e]] && to[e] != son[x]) dfs2(to[e], to[e]);
  }
  void update(i64 k) { val[k] = std::max(val[2 * k], val[2 * k + 1]); }
  // val of a node already includes its own col but not what is pending above it, so a push has to
  // change both fields of a child.
  void push_col(i64 k) {
    if (col[k] == 0) return;
    for (i64 c : {2 * k, 2 * k + 1}) {
#ifdef PLANTED_ONE_CHILD_PUSHED
      if (c == 2 * k + 1) continue;  // the right child never gets it
#endif
#ifdef PLANTED_ASSIGNED_TAG
      col[c] = col[k];  // the child's own pending addition lost
#else
      col[c] = wrap_add(col[c], col[k]);
#endif
      // One addition raises a maximum whatever the length of the range, but only while nothing
      // wraps. With leaves INT64_MAX and 0, adding 1 to the parent gives INT64_MIN, while the
      // leaves themselves would give 1, so the moment of each push is part of the result.
      val[c] = wrap_add(val[c], col[k]);
    }
    col[k] = 0;
  }
  void build(i64 k, i64 l, i64 r, const std::vector<i64> &init) {
    if (l == r) {
      // Leaves are reached from left to right, so order equals l here, provided the caller has
      // reset it to 0.
      val[k] = init[leaf[++order]];
      return;
    }
    i64 mid = (l + r) >> 1;
    build(2 * k, l, mid, init);
    build(2 * k + 1, mid + 1, r, init);
    update(k);
  }
  void modify(i64 k, i64 l, i64 r, i64 x, i64 y, i64 z) {
    if (x <= l && r <= y) {
      col[k] = wrap_add(col[k], z);
      val[k] = wrap_add(val[k], z);
      return;
    }
    // update rebuilds val[k] from the children; without this push the pending addition would drop
    // out of it.
    push_col(k);
    i64 mid = (l + r) >> 1;
    if (mid >= x) modify(2 * k, l, mid, x, y, z);
    if (mid + 1 <= y) modify(2 * k + 1, mid + 1, r, x, y, z);
    update(k);
  }
  i64 query(i64 k, i64 l, i64 r, i64 x, i64 y) {
    if (x <= l && r <= y) return val[k];
    push_col(k);
    i64 mid = (l + r) >> 1, result = sentinel;
    if (mid >= x) result = std::max(result, query(2 * k, l, mid, x, y));
    if (mid + 1 <= y) result = std::max(result, query(2 * k + 1, mid + 1, r, x, y));
    return result;
  }
  i64 segment(i64 x, i64 y, i64 z) {
#ifdef PLANTED_SAME_END_SHORTCUT
    if (x == y) {  // one leaf, read where it lies: blind to additions pending above it
      i64 k = 1;
      for (i64 l = 1, r = n; l < r;) {
        const i64 mid = (l + r) >> 1;
        if (x > mid) {
          k = 2 * k + 1;
          l = mid + 1;
        } else {
          k = 2 * k;
          r = mid;
        }
      }
      const i64 seen = wrap_add(val[k], z);
      modify(1, 1, n, x, y, z);
      return seen;
    }
#endif
    modify(1, 1, n, x, y, z);
    return query(1, 1, n, x, y);
  }
};

}  // namespace

std::string model_answer(const std::string &text, std::string *trace) {
#ifdef PLANTED_ENDLESS_ALLOCATION
  // Every mebibyte written to, so that it is resident, until the memory runs out.
  std::vector<std::unique_ptr<char[]>> hoard;
  for (;;) std::memset(hoard.emplace_back(new char[1 << 20]).get(), 1, 1 << 20);
#endif
  Instance instance = parse_and_span(text);
  Model model(instance.n);
  for (auto [u, v] : instance.tree) {
    model.add(u, v);
    model.add(v, u);
  }
  model.dfs1(1);
  // dfs2 relies on the same marks and would pass over every child if they stayed set from dfs1.
  std::fill(model.visited.begin(), model.visited.end(), 0);
  model.dfs2(1, 1);
  model.order = 0;
  model.build(1, 1, model.n, instance.value);
  i64 total = 0, number = 0;
  for (auto [x, y, z] : instance.operations) {
    const i64 x_read = x, y_read = y;
#ifdef PLANTED_LOOP_ON_ONE_VERTEX
    for (volatile bool spinning = x == y; spinning;) {
    }
#endif
    i64 best = sentinel;
    while (model.top[x] != model.top[y]) {
      // The chain with the deeper top cannot hold the vertex where the two ends meet, so it is
      // climbed whole. Comparing the depths of x and y themselves could carry one end past that
      // vertex.
      i64 &lower = model.deep[model.top[x]] > model.deep[model.top[y]] ? x : y;
      best = std::max(best, model.segment(model.pos[model.top[lower]], model.pos[lower], z));
      lower = model.father[model.top[lower]];
    }
    if (model.deep[x] > model.deep[y])
      best = std::max(best, model.segment(model.pos[y], model.pos[x], z));
    else
      best = std::max(best, model.segment(model.pos[x], model.pos[y], z));
    total = wrap_add(total, best) % modulus;
    if (trace != nullptr) {
      for (i64 field : {++number, x_read, y_read, z, best}) *trace += std::to_string(field) + " ";
      *trace += std::to_string(total) + "\n";
    }
  }
  // The root covers the whole range, so this is val[1] without the floor, just as the brute force
  // takes its final maximum.
  return answer(total, model.query(1, 1, model.n, 1, model.n));
}
