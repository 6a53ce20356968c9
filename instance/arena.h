// One block of memory, sized to the instance, that every table of a run is carved from. Tables
// of phases that never run at the same time share their bytes; costs one mapping per run.
#pragma once

#include <cstddef>
#include <cstdint>

class Arena {
 public:
  // With no block the arena only measures: take() counts bytes and leaves the table alone.
  explicit Arena(unsigned char *memory = nullptr) : block(memory) {}

  // Places `count` entries of T at the next cache-line boundary.
  template <typename T>
  void take(T *&table, std::int64_t count) {
    used = (used + 63) & ~std::size_t{63};
    if (block != nullptr) table = reinterpret_cast<T *>(block + used);
    used += static_cast<std::size_t>(count) * sizeof(T);
    if (used > peak) peak = used;
  }

  // Whether take() places tables, rather than only measuring them.
  bool placing() const { return block != nullptr; }

  // Where the next table would go; rewinding there lets later tables reuse what follows.
  std::size_t mark() const { return used; }
  void rewind(std::size_t to) { used = to; }

  // Bytes the tables taken so far need, shared bytes counted once.
  std::size_t size() const { return peak; }

 private:
  unsigned char *block;
  std::size_t used = 0;
  std::size_t peak = 0;
};
