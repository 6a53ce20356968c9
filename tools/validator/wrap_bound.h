// A sound bound on every value the solver computes: no vertex value, pending addition or
// node maximum exceeds the largest absolute value plus the sum of absolute amounts. Gathered
// as the numbers are read, in unsigned 128-bit arithmetic, which holds 10^6 amounts of up to
// 2^63 each.
#pragma once

#include <cstdint>
#include <string>

#include "tools/common/wide.h"

// The two figures the bound is made of.
struct Magnitudes {
  wide largest_value = 0;  // the largest absolute vertex value
  wide amounts = 0;        // the sum of absolute amounts
  void value(std::int64_t x);
  void amount(std::int64_t z);
};

struct WrapBound {
  wide bound;  // the largest absolute value plus the sum of absolute amounts
  // The bound, or the running total (below 1000000007 in magnitude) plus a path maximum, may
  // reach 2^63: then the answer depends on where the segment tree's nodes split the additions.
  bool may_wrap;
};

WrapBound wrap_bound(const Magnitudes &magnitudes);

std::string decimal(wide value);
