// What the generator is asked to write: its options, read and checked against one another before
// anything is written. Linear in the number of arguments.
#pragma once

#include <cstdint>

#include "tools/common/ranges.h"

enum class Shape { random, path, star, caterpillar, binary, broom, chains };

// Where the operations' endpoints go.
enum class Placement { random, long_paths, point };

struct Options {
  std::int64_t n = 10, m = -1, t = 10;  // m = -1 until read: then the default or the one given
  Shape shape = Shape::random;
  Placement ops = Placement::random;
  Span values{-10, 10}, weights{1, 1000000000}, amounts{-10, 10};
  std::uint64_t seed = 1;
  std::int64_t mix = 10;
  bool ties = false, noise = false;
  bool self_loops = true, parallel_edges = true;  // allowed
};

// Reads every option given, in order; a later one overrides an earlier one, but each value must
// be valid. Refuses with exit_usage what cannot be followed.
Options read_options(int argc, char **argv);
