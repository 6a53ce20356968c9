// The one place the validator drives the solver's phases and reads their tables.
#include "tools/validator/tree_facts.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

#include "driver/driver.h"
#include "segment/chain_climb.h"
#include "tree/link_cut_tree.h"

namespace {

// Climbs operations[first, last) and counts their segments and vertices; reads only tables that
// no thread writes any more.
TreeFacts climb_operations(const std::vector<Operation> &operations, std::size_t first,
                           std::size_t last) {
  TreeFacts facts;
  Path paths[max_paths];
  for (std::size_t done = first; done < last; done += max_paths) {
    const int size = static_cast<int>(std::min<std::size_t>(max_paths, last - done));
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

}  // namespace

void build_solver_tree() {
  run_phases(Phase::header, Phase::decomposition);
  // The climb carries the segment-tree node of each position along; only positions count here,
  // so the position table stands in for the leaves.
  load_chain_steps(pos);
}

TreeFacts tree_facts(const Instance &instance, int threads) {
  const std::vector<Operation> &operations = instance.operations;
  std::vector<TreeFacts> parts(static_cast<std::size_t>(threads));
  std::vector<std::thread> workers;
  for (int k = 0; k < threads; ++k) {
    const std::size_t first = operations.size() * k / threads;
    const std::size_t last = operations.size() * (k + 1) / threads;
    auto work = [&, k, first, last] { parts[k] = climb_operations(operations, first, last); };
    try {
      workers.emplace_back(work);
    } catch (const std::system_error &) {
      work();  // no thread to be had (a process or memory limit): this one climbs the part
    }
  }
  for (std::thread &worker : workers) worker.join();

  TreeFacts facts;
  for (std::int32_t x = 1; x <= instance.n; ++x) {
    facts.height = std::max<std::int64_t>(facts.height, deep[x]);
    facts.heavy_chains += top[x] == x;
  }
  for (const TreeFacts &part : parts) {
    facts.segments += part.segments;
    facts.most_segments = std::max(facts.most_segments, part.most_segments);
    facts.path_vertices += part.path_vertices;
    facts.longest_path = std::max(facts.longest_path, part.longest_path);
  }
  return facts;
}
