// Of the edges on a tree pair, the first of least weight stands for the tree edge: the tree
// took one of that weight, and which one cannot be told apart in a picture.
#include "tools/validator/picture.h"

#include <cinttypes>
#include <map>
#include <set>
#include <utility>

namespace {

using VertexPair = std::pair<std::int32_t, std::int32_t>;

const char *const chain_colours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd",
                                     "#ff7f0e", "#17becf", "#8c564b", "#e377c2"};
constexpr std::size_t colour_count = sizeof chain_colours / sizeof chain_colours[0];

VertexPair pair_of(std::int32_t a, std::int32_t b) {
  return a < b ? VertexPair(a, b) : VertexPair(b, a);
}

struct TreePath {
  std::set<VertexPair> edges;
  std::set<std::int32_t> vertices;
};

// The path from x to y, climbing the deeper end first.
TreePath tree_path(const Picture &picture, std::int32_t x, std::int32_t y) {
  TreePath path;
  path.vertices = {x, y};
  while (x != y) {
    std::int32_t &deeper = picture.depth[x] >= picture.depth[y] ? x : y;
    path.edges.insert(pair_of(deeper, picture.father[deeper]));
    deeper = picture.father[deeper];
    path.vertices.insert(deeper);
  }
  return path;
}

// Each chain gets its colour by the order of its top among the vertices.
std::vector<const char *> colours_of_chains(const Picture &picture) {
  std::vector<const char *> colour(picture.top.size(), nullptr);
  std::size_t chains = 0;
  for (std::size_t x = 1; x < picture.top.size(); ++x)
    if (picture.top[x] == static_cast<std::int32_t>(x))
      colour[x] = chain_colours[chains++ % colour_count];
  return colour;
}

void write_vertices(std::FILE *out, const Picture &picture, const TreePath &path,
                    const std::vector<const char *> &chain_colour) {
  for (std::size_t x = 1; x <= picture.values.size(); ++x) {
    const bool root = picture.father[x] == 0;
    const char *colour = chain_colour[picture.top[x]];
    std::fprintf(
        out, "  %zu [label=\"%zu\\nvalue %" PRId64 "%s\", fillcolor=\"%s40\", color=\"%s\"%s%s];\n",
        x, x, picture.values[x - 1], root ? "\\nroot" : "", colour, colour,
        root ? ", shape=doublecircle" : "",
        path.vertices.count(static_cast<std::int32_t>(x)) != 0 ? ", penwidth=3" : "");
  }
}

void write_edges(std::FILE *out, const Picture &picture, const TreePath &path,
                 const std::vector<const char *> &chain_colour) {
  std::map<VertexPair, std::int64_t> least;  // the least weight on each tree pair
  for (const Edge &e : picture.edges) {
    const bool tree_pair = e.u != e.v && (picture.father[e.u] == e.v || picture.father[e.v] == e.u);
    if (!tree_pair) continue;
    const auto found = least.emplace(pair_of(e.u, e.v), e.w).first;
    if (e.w < found->second) found->second = e.w;
  }
  for (const Edge &e : picture.edges) {
    const VertexPair ends = pair_of(e.u, e.v);
    const auto tree = least.find(ends);
    if (tree != least.end() && tree->second == e.w) {
      least.erase(tree);  // the pair's one tree edge is drawn
      const std::int32_t child = picture.father[e.u] == e.v ? e.u : e.v;
      const bool heavy = picture.top[child] != child;
      // Parent first, so that the layout hangs the tree from its root.
      std::fprintf(out, "  %d -- %d [label=\"%" PRId64 "\", color=\"%s\", penwidth=%s];\n",
                   picture.father[child], child, e.w,
                   heavy ? chain_colour[picture.top[child]] : "black",
                   path.edges.count(ends) != 0 ? "5"
                   : heavy                     ? "2"
                                               : "1");
    } else {
      std::fprintf(out,
                   "  %d -- %d [label=\"%" PRId64
                   "\", style=dashed, color=gray50, "
                   "fontcolor=gray50, constraint=false];\n",
                   e.u, e.v, e.w);
    }
  }
}

}  // namespace

void write_dot(std::FILE *out, const Picture &picture) {
  const std::vector<const char *> chain_colour = colours_of_chains(picture);
  TreePath path;
  std::fprintf(out, "graph instance {\n  node [shape=circle, style=filled, fontsize=11];\n");
  if (const std::optional<Operation> &op = picture.operation) {
    path = tree_path(picture, op->x, op->y);
    std::fprintf(out,
                 "  label=\"operation %" PRId64 ": %d %d %" PRId64 " (adds %" PRId64
                 " along the thick path)\";\n  labelloc=t;\n",
                 picture.operation_number, op->x, op->y, op->z, op->z);
  }
  write_vertices(out, picture, path, chain_colour);
  write_edges(out, picture, path, chain_colour);
  std::fputs("}\n", out);
}
