// The parts of the generator's randomness that are not drawn in a hot loop.
#include "tools/gen/random.h"

// Provides the seeding step and the signed draws, which compute in wrapping unsigned arithmetic
// and convert through to_signed last.
std::uint64_t splitmix64(std::uint64_t &state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

std::int64_t to_signed(std::uint64_t u) {
  // For 2^64-1 the complement is 0, giving -1; for 2^63 it gives INT64_MIN without overflow.
  return u <= static_cast<std::uint64_t>(INT64_MAX) ? static_cast<std::int64_t>(u)
                                                    : -static_cast<std::int64_t>(~u) - 1;
}

std::int64_t uniform(Rng &rng, std::int64_t low, std::int64_t high) {
  const std::uint64_t base = static_cast<std::uint64_t>(low);
  // The unsigned difference is right even when high - low would overflow as signed.
  return to_signed(base + rng.upto(static_cast<std::uint64_t>(high) - base));
}

std::vector<std::int64_t> stratified(Rng &rng, std::int64_t low, wide size, std::uint64_t count) {
  std::vector<std::int64_t> values(count);
  const wide quotient = size / count;
  const std::uint64_t remainder = static_cast<std::uint64_t>(size % count);
  const std::uint64_t base = static_cast<std::uint64_t>(low);
  wide start = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    // Spreads the remainder over the strata: size 10 and count 3 end at 3, 6 and 10.
    const wide end = (i + 1) * quotient + static_cast<wide>(remainder) * (i + 1) / count;
    const wide width = end - start;  // >= 1 because size >= count
    // Only a single stratum of all 2^64 values is this wide.
    const std::uint64_t offset =
        width > UINT64_MAX ? rng.next() : rng.below(static_cast<std::uint64_t>(width));
    values[i] = to_signed(base + static_cast<std::uint64_t>(start) + offset);
    start = end;
  }
  return values;
}
