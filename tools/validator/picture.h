// A small instance as a Graphviz graph: each vertex with its number and value, the spanning
// tree's edges with their weights, heavy chains in colour (a chain never in the colour of the
// chain it hangs from), the root marked, the other edges dashed, and one operation's path drawn
// thick with its amount, the values as they are just before it and the operations before it
// in the title. A tie that lets two edges swap places in the tree is marked. Linear in the
// instance, and the operations before the one drawn cost a walk along each path.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "tools/validator/instance.h"
#include "tools/validator/uniqueness.h"

// Above this many vertices a picture is a blur; the tools refuse to draw one.
constexpr std::int64_t most_pictured_vertices = 500;

struct Picture {
  std::vector<std::int64_t> values;  // vertex i's value at index i - 1, as read
  std::vector<Edge> edges;
  // The rooted spanning tree, indexed by vertex (entry 0 unused): each vertex's parent (0 for
  // the root, vertex 1), its depth and the top of its heavy chain.
  std::vector<std::int32_t> father, depth, top;
  std::optional<Operation> operation;  // drawn thick when given
  std::int64_t operation_number = 0;   // its number in the instance, from 1
  std::vector<Operation> earlier;      // the operations before it, in order
  std::optional<Exchange> exchange;    // two edges of equal weight the tree may swap
};

// Writes `picture` as one undirected Graphviz graph.
void write_dot(std::FILE *out, const Picture &picture);
