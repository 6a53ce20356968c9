// Heavy-path decomposition of the spanning tree rooted at vertex 1: parents, depths, heavy
// children, chain tops and positions. A few linear passes over the vertices in breadth-first
// order, long runs of degree-2 vertices walked many at a time; no recursion.
#pragma once

#include <cstdint>
#include <initializer_list>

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
  // Places the records and the scratch tables below, none of which is used after this phase.
  void claim(Arena &arena);

 private:
  friend struct TestProbe;

  // What the last two passes read and write of each vertex, side by side, so that a vertex
  // costs them one cache miss rather than one per table; pos and top are copied out after.
  struct Vertex {
    std::int32_t first_neighbour;  // as the table of that name; entry n + 1 ends the last list
    std::int32_t father;
    std::int32_t size;  // vertices in the subtree
    std::int32_t son;   // heavy child, 0 when none
    std::int32_t pos, top;
  };
  Vertex *vertex;  // n + 2 entries, over the run tables, which are dead by then

  // Copies each slot list, in list order, into consecutive memory, and tells links from
  // junctions (below).
  void copy_lists();
  // Where the run that each junction's slot starts ends: run_end and run_length.
  void walk_runs();
  // father and deep of the junctions (the father of one below a run is, for now, the junction
  // above it), and the vertices in an order where every parent comes before its children: each
  // junction in breadth-first order of the junctions, followed by the runs below it, whose
  // places are left for place_links().
  void order_breadth_first();
  // father and deep of the links, their places in that order, and the father of each junction
  // below a run.
  void place_links();
  // Starts loading the entries of `tables` for every neighbour of x; its list must be loaded.
  void prefetch_neighbours(std::int32_t x, std::initializer_list<std::int32_t *> tables) const;
  // Start loading x's record (and the next, which ends its list), its list once the record is
  // loaded, and its neighbours' records once the list is.
  void prefetch_vertex(std::int32_t x) const;
  void prefetch_list(std::int32_t x) const;
  void prefetch_neighbour_records(std::int32_t x) const;
  // The records from first_neighbour and father.
  void gather();
  // size and son, children before parents.
  void weigh();
  // pos, top and leaf, parents before children: a vertex's subtree takes the positions from
  // its own on, heavy child's subtree first; then pos and top out of the records.
  void lay_out();

  std::int32_t *queue;            // vertices, every parent before its children
  std::int32_t *first_neighbour;  // where each vertex's copied list starts, n + 2 entries
  std::int32_t *neighbour;        // the copied lists, one after another

  // Where most vertices have two neighbours (a long path), following the tree from vertex to
  // vertex would wait on one load after another. There, vertex 1, the vertices of another
  // degree and a sparse sample of the rest are junctions; the others, links, lie on runs between
  // two junctions, which are walked many at once, then crossed in one step by the breadth-first
  // pass over the junctions. Elsewhere every vertex is a junction and nothing is walked.
  bool walking;
  std::int32_t *link_of;         // a link's two neighbours, xor-ed; junction_mark for a junction
  std::int32_t *junction_queue;  // the junctions in breadth-first order
  std::int32_t junction_count;
  // By slot of a junction, for the run of links it starts: the junction at its other end, the
  // links on it, and where they go in queue when the run lies below the junction and has any
  // (no_place otherwise).
  std::int32_t *run_end;
  std::int32_t *run_length;
  std::int32_t *run_start;
};

extern LINK_CUT_TREE link_cut_tree;
