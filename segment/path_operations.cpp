// The last phase: lays out its tables, applies the operations (segment/regime.h) and writes the
// result; two numbers written.
#include "segment/path_operations.h"

#include <cstdio>

#include "io/number_io.h"
#include "segment/batches.h"
#include "segment/chain_forest.h"
#include "segment/regime.h"
#include "segment/segment_tree.h"

void claim_path_operations(Arena &arena) {
  claim_chain_steps(arena);
  claim_batches(arena);
  const std::size_t regime = arena.mark();
  segment_tree.claim(arena);
  arena.rewind(regime);
  chain_forest.claim(arena);
}

void SEGMENT_TREE::solve() {
  const std::int64_t largest_value = apply_in_regime();
  write(total);
  std::fputc('\n', output);
  write(largest_value);
}
