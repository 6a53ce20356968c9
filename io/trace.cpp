// The trace line writer; runs only when a trace was asked for.
#include "io/trace.h"

std::FILE *trace = nullptr;

void trace_operation(std::int64_t number, std::int64_t x, std::int64_t y, std::int64_t z,
                     std::int64_t best, std::int64_t total) {
  std::fprintf(trace, "%lld %lld %lld %lld %lld %lld\n", static_cast<long long>(number),
               static_cast<long long>(x), static_cast<long long>(y), static_cast<long long>(z),
               static_cast<long long>(best), static_cast<long long>(total));
}
