// The tests' one view into internals that production types keep to themselves and open only to
// TestProbe (io/test_seam.h). Header only.
#pragma once

#include <cstdint>
#include <vector>

#include "segment/segment_tree.h"
#include "tree/link_cut_tree.h"

struct TestProbe {
  // Every segment-tree node's value and pending addition, node 1 first.
  static std::vector<std::int64_t> segment_tree_nodes() {
    std::int64_t width = 1;
    while (width < n) width <<= 1;
    std::vector<std::int64_t> state;
    for (std::int64_t k = 1; k < 2 * width; ++k) {
      state.push_back(segment_tree.tree[k].val);
      state.push_back(segment_tree.tree[k].col);
    }
    return state;
  }

  // The decomposition's heavy child of each vertex, 0 when none, from vertex 0 on.
  static std::vector<std::int32_t> heavy_children() { return field(&LINK_CUT_TREE::Vertex::son); }
  // The number of vertices in each vertex's subtree, from vertex 0 on.
  static std::vector<std::int32_t> subtree_sizes() { return field(&LINK_CUT_TREE::Vertex::size); }

 private:
  static std::vector<std::int32_t> field(std::int32_t LINK_CUT_TREE::Vertex::*member) {
    std::vector<std::int32_t> values(static_cast<std::size_t>(n) + 1);
    for (std::int64_t x = 1; x <= n; ++x) values[x] = link_cut_tree.vertex[x].*member;
    return values;
  }
};
