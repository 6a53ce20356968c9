// Heavy-path decomposition of the spanning tree rooted at vertex 1: parents, depths, heavy
// children, chain tops and positions. Two linear passes with an explicit stack.
#pragma once

#include <cstdint>

#include "app/driver.h"

// Vertex and position numbers stay below maxn, so 32 bits hold them.
extern std::int32_t father[maxn];  // parent in the tree rooted at 1; 0 for vertex 1
extern std::int32_t deep[maxn];    // depth; vertex 1 has depth 0
extern std::int32_t top[maxn];     // shallowest vertex of the vertex's heavy chain
extern std::int32_t pos[maxn];     // position, 1 to n: heavy child first, then list order
extern std::int32_t leaf[maxn];    // the vertex at each position
extern std::int64_t order;         // positions handed out

class LINK_CUT_TREE {
 public:
  void solve();

  std::int32_t son[maxn];   // heavy child, 0 when none
  std::int32_t size[maxn];  // vertices in the subtree

 private:
  // Sizes and heavy children, visiting children in slot-list order as a recursion would.
  void dfs1();
  // Positions and chain tops: each vertex, then its heavy chain, then its light children in list order.
  void dfs2();
  // Enters x on the chain topped by tp, and every vertex of x's heavy chain below it.
  void enter_chain(std::int32_t x, std::int32_t tp);

  struct frame {
    std::int32_t vertex;
    std::int32_t slot;  // next slot of the vertex's list still to walk
  };
  frame stack[maxn];
  std::int64_t depth = 0;  // frames in use
};

extern LINK_CUT_TREE link_cut_tree;
