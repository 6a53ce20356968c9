// Scratch directories and process runs for the end-to-end tests; a memory stream for the rest.
#include "tests/support.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/driver.h"
#include "io/number_io.h"

namespace {

std::string slurp(const std::string &path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return "<none>";
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

}  // namespace

SolverRun run_solver(const std::optional<std::string> &input,
                     const std::function<void(const std::string &directory)> &prepare) {
  char pattern[] = "/tmp/solver-test-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  std::string directory = pattern;
  if (input) std::ofstream(directory + "/9.in", std::ios::binary) << *input;
  if (prepare) prepare(directory);
  std::string command = "cd '" + directory + "' && '" SOLVER_PATH "' 2>stderr.txt";
  int raw = std::system(command.c_str());
  SolverRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(directory + "/9.out"),
                slurp(directory + "/stderr.txt")};
  std::system(("rm -rf '" + directory + "'").c_str());
  return run;
}

void feed(const std::string &text) {
  static std::string held;
  static std::FILE *stream = nullptr;
  if (stream != nullptr) std::fclose(stream);
  held = text;
  // fmemopen refuses a zero-length buffer on some C libraries; /dev/null reads as empty.
  stream = held.empty() ? std::fopen("/dev/null", "r") : fmemopen(held.data(), held.size(), "r");
  input.bind(stream);
}

std::string solve_in_process(const std::string &text) {
  feed(text);
  char *bytes = nullptr;
  std::size_t length = 0;
  output = open_memstream(&bytes, &length);
  try {
    solve_instance();
  } catch (...) {
    std::fclose(output);
    std::free(bytes);
    output = stdout;
    throw;
  }
  std::fclose(output);
  output = stdout;
  std::string answer(bytes, length);
  std::free(bytes);
  return answer;
}

std::string generate(const std::string &options) {
  std::string command = "'" GENERATOR_PATH "' " + options;
  std::FILE *pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot start the generator");
  std::string text;
  char chunk[1 << 16];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) != 0;) text.append(chunk, got);
  if (pclose(pipe) != 0) throw std::runtime_error("the generator failed: " + options);
  return text;
}
