// An instance as shrink edits it: values, edges and operations in the input's order, the
// canonical text it is written as, and the spanning tree the solver builds on it. Linear,
// the tree O(m log m) through the solver's own phases.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Case {
  struct Edge {
    std::int64_t u, v, w;
  };
  struct Operation {
    std::int64_t x, y, z;
  };
  std::vector<std::int64_t> values;  // of vertices 1 to n, from index 0
  std::vector<Edge> edges;
  std::vector<Operation> operations;

  std::int64_t n() const { return static_cast<std::int64_t>(values.size()); }
};

// Reads `text`, an instance the validator has accepted, with the solver's reader.
Case read_case(const std::string &text, const char *name);

// The canonical text: the layout the validator asks for.
std::string case_text(const Case &instance);

// The parent of each vertex in the solver's tree rooted at 1, from index 1 (0 for vertex 1).
std::vector<std::int64_t> tree_parents(const Case &instance);
