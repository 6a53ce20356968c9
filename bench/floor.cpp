// The floor under any solve: reads "9.in" with the solver's own reader, sorts the edges and runs
// Kruskal (the spanning-tree phase), then reads the operations' numbers and does nothing else.
// The benchmark times it beside the solver, so that each run shows how far above it the rest is.
#include <fcntl.h>

#include <cstdint>
#include <cstdio>

#include "driver/driver.h"
#include "graph/least_tree.h"
#include "io/fail.h"
#include "io/number_io.h"

int main() {
  const int descriptor = open("9.in", O_RDONLY);
  if (descriptor < 0) {
    std::perror("9.in");
    return 2;
  }
  input.bind(descriptor, "9.in");
  try {
    read_header();
    least_tree.solve();
  } catch (const Refusal &refusal) {
    std::fprintf(stderr, "%s\n", refusal.what());
    return refusal.status;
  }
  std::int64_t number, numbers = 0;
  while (read(number)) ++numbers;
  return numbers == 3 * t ? 0 : 1;
}
