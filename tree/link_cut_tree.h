// Heavy-path decomposition of the spanning tree rooted at vertex 1: parents, depths, heavy
// children, chain tops and positions. A few linear passes over the vertices in breadth-first
// order; no recursion.
#pragma once

#include <cstdint>

#include "graph/least_tree.h"
#include "instance/arena.h"
#include "instance/instance.h"

// Vertex and position numbers stay below maxn, so 32 bits hold them. Each table has n + 1
// entries; entry 0 stays 0.
extern std::int32_t *father;  // parent in the tree rooted at 1; 0 for vertex 1
extern std::int32_t *deep;    // depth; vertex 1 has depth 0
extern std::int32_t *top;     // shallowest vertex of the vertex's heavy chain
extern std::int32_t *pos;     // position, 1 to n, as a depth-first walk hands them out
extern std::int32_t *leaf;    // the vertex at each position
extern std::int64_t order;    // positions handed out

// Places the tables above, which the path operations read.
void claim_decomposition(Arena &arena);

class LINK_CUT_TREE {
 public:
  // Fills the tables above, and son and size, exactly as a depth-first walk from vertex 1 would
  // that takes each vertex's children in slot-list order, makes the first child of strictly
  // largest subtree the heavy one, and numbers a vertex, then its heavy child's subtree, then
  // its other children's subtrees in list order.
  void solve();
  // Places son, size and the scratch tables below, none of which is used after this phase.
  void claim(Arena &arena);

 private:
  friend struct TestProbe;

  std::int32_t *son;   // heavy child, 0 when none
  std::int32_t *size;  // vertices in the subtree

  // Copies each slot list, in list order, into consecutive memory.
  void copy_lists();
  // father, deep, and the vertices in breadth-first order: every parent before its children.
  void order_breadth_first();
  // size and son, children before parents.
  void weigh();
  // pos, top and leaf, parents before children: a vertex's subtree takes the positions from
  // its own on, heavy child's subtree first.
  void lay_out();

  std::int32_t *queue;            // vertices in breadth-first order
  std::int32_t *first_neighbour;  // where each vertex's copied list starts, n + 2 entries
  std::int32_t *neighbour;        // the copied lists, one after another
};

extern LINK_CUT_TREE link_cut_tree;
