// A sound bound on every value the solver computes: no vertex value, pending addition or
// node maximum exceeds the largest absolute value plus the sum of absolute amounts. One pass,
// in unsigned 128-bit arithmetic, which holds 10^6 amounts of up to 2^63 each.
#pragma once

#include <string>

#include "tools/common/wide.h"
#include "tools/validator/instance.h"

struct WrapBound {
  wide bound;  // the largest absolute value plus the sum of absolute amounts
  // The bound, or the running total (below 1000000007 in magnitude) plus a path maximum, may
  // reach 2^63: then the answer depends on where the segment tree's nodes split the additions.
  bool may_wrap;
};

WrapBound wrap_bound(const Instance &instance);

std::string decimal(wide value);
