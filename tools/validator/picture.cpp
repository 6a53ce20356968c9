// Of the edges on a tree pair, the first of least weight stands for the tree edge: the tree
// took one of that weight, and which one cannot be told apart in a picture.
#include "tools/validator/picture.h"

#include <cinttypes>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace {

using VertexPair = std::pair<std::int32_t, std::int32_t>;

const char *const chain_colours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd",
                                     "#ff7f0e", "#17becf", "#8c564b", "#e377c2",
                                     "#bcbd22", "#393b79", "#637939", "#843c39"};
constexpr std::size_t colour_count = sizeof chain_colours / sizeof chain_colours[0];
const char *const exchange_colour = "#ff00ff";
constexpr std::size_t most_listed = 40;  // operations before the one drawn, in the title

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

// The values once the operations before the one drawn have added their amounts, wrapping as
// the solver's do.
std::vector<std::int64_t> values_drawn(const Picture &picture) {
  std::vector<std::int64_t> values = picture.values;
  for (const Operation &op : picture.earlier)
    for (std::int32_t vertex : tree_path(picture, op.x, op.y).vertices)
      values[vertex - 1] = static_cast<std::int64_t>(
          static_cast<std::uint64_t>(values[vertex - 1]) + static_cast<std::uint64_t>(op.z));
  return values;
}

// Chains from the root down, each in the next colour of the chain it hangs from, skipping that
// chain's own: adjacent chains always differ, and chains hanging from one chain differ while
// the colours last.
std::vector<const char *> colours_of_chains(const Picture &picture) {
  const std::size_t entries = picture.top.size();
  std::vector<std::size_t> colour(entries, 0), next(entries, 0);
  std::vector<std::vector<std::int32_t>> tops_at_depth(entries);
  for (std::size_t x = 1; x < entries; ++x)
    if (picture.top[x] == static_cast<std::int32_t>(x))
      tops_at_depth[picture.depth[x]].push_back(x);
  for (const std::vector<std::int32_t> &tops : tops_at_depth)
    for (std::int32_t x : tops) {
      if (picture.father[x] == 0) continue;  // the root's chain takes the first colour
      const std::int32_t above = picture.top[picture.father[x]];
      std::size_t &turn = next[above];
      if (turn % colour_count == colour[above]) ++turn;
      colour[x] = turn++ % colour_count;
    }
  std::vector<const char *> named(entries, nullptr);
  for (std::size_t x = 1; x < entries; ++x)
    if (picture.top[x] == static_cast<std::int32_t>(x)) named[x] = chain_colours[colour[x]];
  return named;
}

// The graph's title: which values are drawn, the operation drawn, and those before it.
std::string title(const Picture &picture) {
  const std::optional<Operation> &op = picture.operation;
  if (!op) return "values as read, before any operation";
  std::string text = "values just before operation " + std::to_string(picture.operation_number) +
                     ": " + std::to_string(op->x) + " " + std::to_string(op->y) + " " +
                     std::to_string(op->z) + " (adds " + std::to_string(op->z) +
                     " along the thick path)\\l";
  if (!picture.earlier.empty()) text += "after operations:\\l";
  for (std::size_t k = 0; k < picture.earlier.size() && k < most_listed; ++k) {
    const Operation &before = picture.earlier[k];
    text += "  " + std::to_string(k + 1) + ": " + std::to_string(before.x) + " " +
            std::to_string(before.y) + " " + std::to_string(before.z) + "\\l";
  }
  if (picture.earlier.size() > most_listed)
    text += "  ... and " + std::to_string(picture.earlier.size() - most_listed) + " more\\l";
  return text;
}

void write_vertices(std::FILE *out, const Picture &picture, const TreePath &path,
                    const std::vector<const char *> &chain_colour) {
  const std::vector<std::int64_t> values = values_drawn(picture);
  for (std::size_t x = 1; x <= values.size(); ++x) {
    const bool root = picture.father[x] == 0;
    const char *colour = chain_colour[picture.top[x]];
    std::fprintf(
        out, "  %zu [label=\"%zu\\nvalue %" PRId64 "%s\", fillcolor=\"%s40\", color=\"%s\"%s%s];\n",
        x, x, values[x - 1], root ? "\\nroot" : "", colour, colour,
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
  for (std::size_t i = 0; i < picture.edges.size(); ++i) {
    const Edge &e = picture.edges[i];
    const std::int64_t index = static_cast<std::int64_t>(i);
    const bool swappable =
        picture.exchange && (picture.exchange->taken == index || picture.exchange->other == index);
    const char *marked = swappable ? " (tie: may swap)" : "";
    const VertexPair ends = pair_of(e.u, e.v);
    const auto tree = least.find(ends);
    if (tree != least.end() && tree->second == e.w) {
      least.erase(tree);  // the pair's one tree edge is drawn
      const std::int32_t child = picture.father[e.u] == e.v ? e.u : e.v;
      const bool heavy = picture.top[child] != child;
      const char *colour = swappable ? exchange_colour
                           : heavy   ? chain_colour[picture.top[child]]
                                     : "black";
      // Parent first, so that the layout hangs the tree from its root.
      std::fprintf(out, "  %d -- %d [label=\"%" PRId64 "%s\", color=\"%s\", penwidth=%s];\n",
                   picture.father[child], child, e.w, marked, colour,
                   path.edges.count(ends) != 0 ? "5"
                   : heavy                     ? "2"
                                               : "1");
    } else {
      // From the shallower end, with no pull on the ranks: dot keeps the tree's layout, and an
      // edge against the tree's direction (or constraint=false) can break its ranking.
      const bool u_first = picture.depth[e.u] <= picture.depth[e.v];
      std::fprintf(out,
                   "  %d -- %d [label=\"%" PRId64
                   "%s\", style=dashed, color=\"%s\", fontcolor=\"%s\", weight=0, minlen=0];\n",
                   u_first ? e.u : e.v, u_first ? e.v : e.u, e.w, marked,
                   swappable ? exchange_colour : "gray50", swappable ? exchange_colour : "gray50");
    }
  }
}

}  // namespace

void write_dot(std::FILE *out, const Picture &picture) {
  const std::vector<const char *> chain_colour = colours_of_chains(picture);
  TreePath path;
  if (const std::optional<Operation> &op = picture.operation)
    path = tree_path(picture, op->x, op->y);
  std::fprintf(out, "graph instance {\n  node [shape=circle, style=filled, fontsize=11];\n");
  std::fprintf(out, "  label=\"%s\";\n  labelloc=t;\n  labeljust=l;\n", title(picture).c_str());
  write_vertices(out, picture, path, chain_colour);
  write_edges(out, picture, path, chain_colour);
  std::fputs("}\n", out);
}
