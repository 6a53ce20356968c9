// Runs one command and prints its wall-clock seconds, peak resident memory in KiB and how often
// it slept (voluntary context switches); one fork and exec, so it needs nothing beyond the C
// library (no /usr/bin/time on a minimal system).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

int main(int argc, char **argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_measure PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child < 0) {
    std::perror("fork");
    return 2;
  }
  if (child == 0) {
    execvp(argv[1], argv + 1);
    std::perror(argv[1]);
    _exit(127);
  }
  int status;
  rusage usage;
  if (wait4(child, &status, 0, &usage) < 0) {
    std::perror("wait4");
    return 2;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "bench_measure: %s failed (wait status %d)\n", argv[1], status);
    return 1;
  }
  std::printf("%.4f %ld %ld\n", seconds, usage.ru_maxrss, usage.ru_nvcsw);
  return 0;
}
