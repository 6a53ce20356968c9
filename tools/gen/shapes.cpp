// A loop a shape, but for the nested chains, whose pieces wait on an explicit stack.
#include "tools/gen/shapes.h"

#include <algorithm>

namespace {

// Each piece of size s is a chain of about s/2 with two pieces of about s/4 hung at 1/8 and 1/4
// of the way down. Below either hook the chain still holds more than s/4 vertices, so every hung
// piece is a light child and starts a new heavy path; subtree sizes quarter at each hop.
void nest_chains(std::vector<std::int32_t> &parent) {
  struct Piece {
    std::int32_t hook, size;
  };
  std::vector<Piece> pending{{-1, static_cast<std::int32_t>(parent.size())}};
  std::int32_t next = 0;
  while (!pending.empty()) {
    const Piece piece = pending.back();
    pending.pop_back();
    if (piece.size <= 0) continue;
    const std::int32_t chain = piece.size <= 3 ? piece.size : (piece.size + 1) / 2;
    const std::int32_t first = next;
    for (std::int32_t k = 0; k < chain; ++k, ++next) parent[next] = k == 0 ? piece.hook : next - 1;
    const std::int32_t rest = piece.size - chain, upper = (rest + 1) / 2, lower = rest - upper;
    std::int32_t upper_hook = chain / 8, lower_hook = chain / 4;
    if (lower_hook == upper_hook && chain > 1) lower_hook = upper_hook + 1;
    pending.push_back({first + upper_hook, upper});
    pending.push_back({first + lower_hook, lower});
  }
}

}  // namespace

std::vector<std::int32_t> build_shape(Shape shape, std::int32_t vertices, Rng &rng) {
  std::vector<std::int32_t> parent(static_cast<std::size_t>(vertices), -1);
  switch (shape) {
    case Shape::random:
      for (std::int32_t i = 1; i < vertices; ++i)
        parent[i] = static_cast<std::int32_t>(rng.below(static_cast<std::uint64_t>(i)));
      break;
    case Shape::path:
      for (std::int32_t i = 1; i < vertices; ++i) parent[i] = i - 1;
      break;
    case Shape::star:
      for (std::int32_t i = 1; i < vertices; ++i) parent[i] = 0;
      break;
    case Shape::caterpillar: {
      const std::int32_t spine = std::max(1, (vertices + 1) / 2);
      for (std::int32_t i = 1; i < spine; ++i) parent[i] = i - 1;
      for (std::int32_t i = spine; i < vertices; ++i)
        parent[i] = static_cast<std::int32_t>(rng.below(static_cast<std::uint64_t>(spine)));
      break;
    }
    case Shape::binary:
      for (std::int32_t i = 1; i < vertices; ++i) parent[i] = (i - 1) / 2;
      break;
    case Shape::broom: {
      const std::int32_t handle = std::max(1, vertices / 2);
      for (std::int32_t i = 1; i < handle; ++i) parent[i] = i - 1;
      for (std::int32_t i = handle; i < vertices; ++i) parent[i] = handle - 1;
      break;
    }
    case Shape::chains:
      nest_chains(parent);
      break;
  }
  return parent;
}
