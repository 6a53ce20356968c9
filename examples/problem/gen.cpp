// A setter's generator: a long path of N vertices (the worst case for a path walk), with weights
// and operations drawn from SEED. Usage: gen N SEED; the instance on standard output.
#include <cstdio>
#include <cstdlib>
#include <random>

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gen N SEED\n");
    return 2;
  }
  const int n = std::atoi(argv[1]);
  std::mt19937_64 random(std::strtoull(argv[2], nullptr, 10));
  const int t = n;
  std::printf("%d %d %d\n", n, n - 1, t);
  for (int v = 1; v <= n; ++v)
    std::printf("%d%c", static_cast<int>(random() % 100), v == n ? '\n' : ' ');
  for (int v = 2; v <= n; ++v)
    std::printf("%d %d %d\n", v - 1, v, static_cast<int>(random() % 1000000000));
  for (int i = 0; i < t; ++i) {
    const int u = static_cast<int>(random() % n) + 1, w = static_cast<int>(random() % n) + 1;
    if (random() % 2)
      std::printf("1 %d %d\n", u, static_cast<int>(random() % 21) - 10);
    else
      std::printf("2 %d %d\n", u, w);
  }
  return 0;
}
