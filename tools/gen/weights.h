// The m edge weights in ascending order: distinct, or with --ties drawn with repeats from about
// m/3 levels. O(m) time and memory whatever the width of the range.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/gen/options.h"
#include "tools/gen/random.h"

std::vector<std::int64_t> sorted_weights(const Options &options, Rng &rng);
