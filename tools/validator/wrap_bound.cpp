// Magnitudes are taken in unsigned arithmetic, so that -2^63 has one.
#include "tools/validator/wrap_bound.h"

#include <algorithm>

#include "instance/limits.h"

namespace {

wide magnitude(std::int64_t x) {
  const std::uint64_t bits = static_cast<std::uint64_t>(x);
  return x < 0 ? 0 - bits : bits;
}

}  // namespace

void Magnitudes::value(std::int64_t x) { largest_value = std::max(largest_value, magnitude(x)); }

void Magnitudes::amount(std::int64_t z) { amounts += magnitude(z); }

WrapBound wrap_bound(const Magnitudes &magnitudes) {
  const wide bound = magnitudes.largest_value + magnitudes.amounts;
  // Each path maximum is added to a total below mod in magnitude before the remainder is taken.
  return {bound, bound + (mod - 1) >= wide{1} << 63};
}

std::string decimal(wide value) {
  std::string digits;
  do {
    digits += static_cast<char>('0' + static_cast<int>(value % 10));
    value /= 10;
  } while (value != 0);
  return std::string(digits.rbegin(), digits.rend());
}
