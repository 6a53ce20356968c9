// The tests' one view into internals that production types keep to themselves and open only to
// TestProbe (io/test_seam.h). Header only.
#pragma once

#include <cstdint>
#include <vector>

#include "segment/segment_tree.h"
#include "tree/link_cut_tree.h"

struct TestProbe {
  // Every segment-tree node's value and pending addition, in the whole tree's preorder from
  // node 1, whatever its parts.
  static std::vector<std::int64_t> segment_tree_nodes() {
    std::vector<std::int64_t> state;
    visit(state, 1, 1, static_cast<std::int32_t>(n));
    return state;
  }

  // The decomposition's heavy child of each vertex, 0 when none, from vertex 0 on.
  static std::vector<std::int32_t> heavy_children() { return field(&LINK_CUT_TREE::Vertex::son); }
  // The number of vertices in each vertex's subtree, from vertex 0 on.
  static std::vector<std::int32_t> subtree_sizes() { return field(&LINK_CUT_TREE::Vertex::size); }

 private:
  static void visit(std::vector<std::int64_t> &state, std::int64_t k, std::int32_t l,
                    std::int32_t r) {
    const std::int64_t parts = segment_tree.part_count;
    const SEGMENT_TREE::node *node = &segment_tree.above[k < parts ? k : 0];
    if (k >= parts) {
      // The part's root is k's ancestor at the parts' depth.
      std::int64_t root = k, below = 0;
      while (root >= 2 * parts) root >>= 1, ++below;
      node = &segment_tree.parts[root - parts].tree[k - (root << below) + (1 << below)];
    }
    state.push_back(node->val);
    state.push_back(node->col);
    if (l == r) return;
    const std::int32_t mid = (l + r) >> 1;
    visit(state, 2 * k, l, mid);
    visit(state, 2 * k + 1, mid + 1, r);
  }

  static std::vector<std::int32_t> field(std::int32_t LINK_CUT_TREE::Vertex::*member) {
    std::vector<std::int32_t> values(static_cast<std::size_t>(n) + 1);
    for (std::int64_t x = 1; x <= n; ++x) values[x] = link_cut_tree.vertex[x].*member;
    return values;
  }
};
