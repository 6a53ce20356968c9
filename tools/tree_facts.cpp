// The one place the validator drives the solver's phases and reads their tables.
#include "tools/tree_facts.h"

#include <algorithm>

#include "app/driver.h"
#include "graph/least_tree.h"
#include "io/number_io.h"
#include "segment/chain_climb.h"
#include "tree/link_cut_tree.h"

TreeFacts tree_facts(const std::string &text, const char *name, const Instance &instance) {
  input.bind(text.data(), text.size(), name);
  read_header();
  least_tree.solve();
  link_cut_tree.solve();

  TreeFacts facts;
  for (std::int32_t x = 1; x <= n; ++x) {
    facts.height = std::max<std::int64_t>(facts.height, deep[x]);
    facts.heavy_chains += top[x] == x;
  }
  // The climb carries the segment-tree leaf of each position along; only positions count here,
  // so the position table stands in for the leaves.
  load_chain_steps(pos);
  static Path paths[max_paths];
  const std::vector<Operation> &operations = instance.operations;
  for (std::size_t done = 0; done < operations.size(); done += max_paths) {
    const int size = static_cast<int>(std::min<std::size_t>(max_paths, operations.size() - done));
    for (int i = 0; i < size; ++i) {
      paths[i].x = pos[operations[done + i].x];
      paths[i].y = pos[operations[done + i].y];
    }
    climb(paths, size);
    for (int i = 0; i < size; ++i) {
      std::int64_t vertices = 0;
      for (int k = 0; k < paths[i].count; ++k)
        vertices += paths[i].segments[k].last - paths[i].segments[k].first + 1;
      facts.segments += paths[i].count;
      facts.most_segments = std::max<std::int64_t>(facts.most_segments, paths[i].count);
      facts.path_vertices += vertices;
      facts.longest_path = std::max(facts.longest_path, vertices);
    }
  }
  return facts;
}
