// Reads the edges, sorts them and runs Kruskal; union-find with path compression, no recursion.
#include "graph/least_tree.h"

#include <algorithm>
#include <initializer_list>

#include "graph/edge_sort.h"
#include "io/fail.h"
#include "io/number_io.h"
#include "threads/plan.h"

std::int32_t *point;
std::int32_t *next;
std::int32_t *to;
std::int64_t d;
side *s;
LEAST_TREE least_tree;

void claim_adjacency(Arena &arena) {
  arena.take(point, n + 1);
  arena.take(next, 2 * n - 1);
  arena.take(to, 2 * n - 1);
}

void LEAST_TREE::claim(Arena &arena) {
  for (side **list : {&s, &sorted, &other_sorted}) arena.take(*list, m + 1);
  arena.take(parent, n + 1);
}

std::int32_t LEAST_TREE::check(std::int32_t x) {
  std::int32_t root = x;
  while (parent[root] != root) root = parent[root];
  while (parent[x] != root) {
    std::int32_t up = parent[x];
    parent[x] = root;
    x = up;
  }
  return root;
}

void LEAST_TREE::solve() {
  for (std::int32_t i = 1; i <= n; ++i) parent[i] = i;
  std::fill(point + 1, point + n + 1, 0);
  d = 0;
  for (std::int64_t i = 1; i <= m; ++i) {
    std::int64_t u, v;
    if (!read(u) || !read(v) || !read(s[i].w))
      fail_input("the input ends inside edge %lld of %lld", static_cast<long long>(i),
                 static_cast<long long>(m));
    s[i].u = checked_vertex(u, "edge", i, m);
    s[i].v = checked_vertex(v, "edge", i, m);
  }
  s = sort_edges(s, sorted, other_sorted, m, solve_threads());
  std::int64_t wanted = n - 1;
  // The edges come in weight order, their endpoints anywhere: the roots' entries of edges a
  // little ahead are fetched early, so that the finds' cache misses overlap.
  constexpr std::int64_t ahead = 16;
  for (std::int64_t i = 1; wanted != 0; ++i) {
    if (i + ahead <= m) {
      __builtin_prefetch(&parent[s[i + ahead].u]);
      __builtin_prefetch(&parent[s[i + ahead].v]);
    }
    if (i > m)
      fail_input("the graph is not connected: its %lld edges leave the %lld vertices in %lld parts",
                 static_cast<long long>(m), static_cast<long long>(n),
                 static_cast<long long>(wanted + 1));
    std::int32_t root = check(s[i].u);
    if (root == check(s[i].v)) continue;
    parent[root] = s[i].v;  // hung under v itself, not under v's root
    add(s[i].u, s[i].v);
    add(s[i].v, s[i].u);
    --wanted;
  }
}
