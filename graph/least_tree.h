// The adjacency store of the spanning tree, and the phase that fills it: Kruskal over the sorted
// edge list with a union-find table. O(m log m) for the sort, near-linear for the rest.
#pragma once

#include <cstdint>

#include "instance/arena.h"
#include "instance/instance.h"

// Adjacency store: one list of directed slots per vertex, newest slot first. Slots are numbered
// from 1 (0 ends a list); a tree of n vertices takes 2(n - 1) of them.
extern std::int32_t *point;  // first slot of each vertex's list, n + 1 entries
extern std::int32_t *next;   // following slot in the same list, 2(n - 1) + 1 entries
extern std::int32_t *to;     // vertex the slot leads to, as many
extern std::int64_t d;       // slots handed out so far

// Places point, next and to, sized to n.
void claim_adjacency(Arena &arena);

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
extern side *s;  // edges 1 to m in input order, then the same edges sorted by weight

inline bool comp(const side &a, const side &b) { return a.w < b.w; }

class LEAST_TREE {
 public:
  // Reads the m edges, sorts them and stores the n - 1 edges of the minimum spanning tree.
  void solve();
  // Root of x's set; every vertex on the way is left pointing at the root.
  std::int32_t check(std::int32_t x);
  // Places s, its sorting space and parent, sized to n and m; none is used after this phase.
  void claim(Arena &arena);

 private:
  std::int32_t *parent;
  side *sorted, *other_sorted;  // where a radix sort of s puts its passes
};

extern LEAST_TREE least_tree;
