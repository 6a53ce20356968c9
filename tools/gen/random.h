// The generator's randomness: xoshiro256** seeded through splitmix64, unbiased bounded draws,
// shuffles and stratified distinct values. Constant time a draw; a stratified list is linear.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/common/wide.h"

// One step of splitmix64, which turns one seed into as many well-mixed words as are needed.
std::uint64_t splitmix64(std::uint64_t &state);

// xoshiro256**: fast, and plenty for test data.
class Rng {
 public:
  explicit Rng(std::uint64_t &seeder) {
    for (std::uint64_t &word : s) word = splitmix64(seeder);
  }
  std::uint64_t next() {
    const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
    const std::uint64_t shifted = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= shifted;
    s[3] = rotl(s[3], 45);
    return result;
  }
  // Uniform in [0, bound), bound >= 1 (Lemire's multiply-and-reject, no bias).
  std::uint64_t below(std::uint64_t bound) {
    wide product = static_cast<wide>(next()) * bound;
    std::uint64_t low = static_cast<std::uint64_t>(product);
    if (low < bound) {
      const std::uint64_t floor = (0 - bound) % bound;
      while (low < floor) {
        product = static_cast<wide>(next()) * bound;
        low = static_cast<std::uint64_t>(product);
      }
    }
    return static_cast<std::uint64_t>(product >> 64);
  }
  // Uniform in [0, span] where span may be 2^64-1.
  std::uint64_t upto(std::uint64_t span) { return span == UINT64_MAX ? next() : below(span + 1); }

 private:
  static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t s[4];
};

// Two's-complement reinterpretation without relying on implementation-defined casts.
std::int64_t to_signed(std::uint64_t u);

// Uniform in [low, high].
std::int64_t uniform(Rng &rng, std::int64_t low, std::int64_t high);

template <class T>
void shuffle(Rng &rng, T *items, std::size_t count) {
  for (std::size_t i = count; i > 1; --i) std::swap(items[i - 1], items[rng.below(i)]);
}

// `count` distinct ascending values from [low, low+size-1], one per equal stratum, so no sort
// and no O(range) memory. size >= count >= 1, size <= 2^64.
std::vector<std::int64_t> stratified(Rng &rng, std::int64_t low, wide size, std::uint64_t count);
