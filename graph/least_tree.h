// The adjacency store of the spanning tree, and the phase that fills it: Kruskal over the sorted
// edge list with a union-find table. O(m log m) for the sort, near-linear for the rest.
#pragma once

#include <cstdint>

#include "app/driver.h"

// Adjacency store: one list of directed slots per vertex, newest slot first. Slots are numbered
// from 1 (0 ends a list); a tree of n vertices takes 2(n - 1) of them.
constexpr std::int64_t max_slots = 2 * (max_vertices - 1);
extern std::int32_t point[maxn];          // first slot of each vertex's list
extern std::int32_t next[max_slots + 1];  // following slot in the same list
extern std::int32_t to[max_slots + 1];    // vertex the slot leads to
extern std::int64_t d;                    // slots handed out so far

// Puts a slot from u to v at the front of u's list.
inline void add(std::int32_t u, std::int32_t v) {
  ++d;
  next[d] = point[u];
  to[d] = v;
  point[u] = static_cast<std::int32_t>(d);
}

// An input edge. Endpoints are checked to lie in 1 to n when read, so 32 bits hold them; the
// order std::sort produces depends only on the outcomes of comp, so the field widths do not
// change where equally heavy edges end up.
struct side {
  std::int64_t w;
  std::int32_t u, v;
};
extern side s[maxn];  // edges 1 to m in input order, then sorted by weight

inline bool comp(const side &a, const side &b) { return a.w < b.w; }

class LEAST_TREE {
 public:
  // Reads the m edges, sorts them and stores the n - 1 edges of the minimum spanning tree.
  void solve();
  // Root of x's set; every vertex on the way is left pointing at the root.
  std::int32_t check(std::int32_t x);

 private:
  std::int32_t parent[maxn];
};

extern LEAST_TREE least_tree;
