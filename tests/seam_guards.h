// Guards that turn a test switch (io/test_seam.h) for one scope and put it back, also when the
// scope is left by an exception or a failed assertion. Header only.
#pragma once

#include <cstddef>

#include "io/test_seam.h"

// Holds one field of the seam at a value for the guard's lifetime.
template <typename Value>
class SeamGuard {
 public:
  SeamGuard(Value &held, Value value) : field(held), saved(held) { held = value; }
  ~SeamGuard() { field = saved; }
  SeamGuard(const SeamGuard &) = delete;
  SeamGuard &operator=(const SeamGuard &) = delete;

 private:
  Value &field;
  Value saved;
};

// The regime every run takes while the guard lives.
struct ForcedRegime : SeamGuard<Regime> {
  explicit ForcedRegime(Regime regime) : SeamGuard(test_seam.forced_regime, regime) {}
};

// The bytes a pipe may keep for a second reading while the guard lives.
struct KeptLimit : SeamGuard<std::size_t> {
  explicit KeptLimit(std::size_t limit) : SeamGuard(test_seam.kept_limit, limit) {}
};
