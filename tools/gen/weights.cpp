// Levels are stratified and repeats counted into order, so nothing is sorted.
#include "tools/gen/weights.h"

#include <algorithm>

#include "tools/common/ranges.h"

// Makes m ascending weights: without ties one stratified value each, with ties m random draws
// tallied per level and then written out level by level.
std::vector<std::int64_t> sorted_weights(const Options &options, Rng &rng) {
  const std::uint64_t count = static_cast<std::uint64_t>(options.m);
  const wide range = range_size(options.weights.low, options.weights.high);
  if (count == 0) return {};
  if (!options.ties) return stratified(rng, options.weights.low, range, count);
  const std::uint64_t want = std::max<std::uint64_t>(1, count / 3);
  // A range narrower than a third of m caps the levels: m = 30 over 4 possible values gives 4
  // levels, not 10.
  const std::uint64_t levels = range < want ? static_cast<std::uint64_t>(range) : want;
  const std::vector<std::int64_t> level = stratified(rng, options.weights.low, range, levels);
  std::vector<std::uint32_t> repeats(levels, 0);
  for (std::uint64_t i = 0; i < count; ++i) ++repeats[rng.below(levels)];
  std::vector<std::int64_t> weights;
  weights.reserve(count);
  for (std::uint64_t l = 0; l < levels; ++l) weights.insert(weights.end(), repeats[l], level[l]);
  return weights;
}
