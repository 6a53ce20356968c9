// The instance's header numbers and the vertex-number check every phase's reading shares.
#include "instance/instance.h"

#include "io/fail.h"

std::int64_t n, m, t;
std::int64_t *init;

std::int32_t checked_vertex(std::int64_t number, const char *item, std::int64_t index,
                            std::int64_t count) {
  if (number < 1 || number > n)
    fail_input("%s %lld of %lld names vertex %lld, outside the vertices 1 to %lld", item,
               static_cast<long long>(index), static_cast<long long>(count),
               static_cast<long long>(number), static_cast<long long>(n));
  return static_cast<std::int32_t>(number);
}
