// Scratch directories and process runs for the end-to-end tests; a memory stream for the rest.
#include "tests/support.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
                     const std::function<void(const std::string &directory)> &prepare,
                     bool no_file_growth) {
  char pattern[] = "/tmp/solver-test-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  const std::string directory = pattern;
  if (input) std::ofstream(directory + "/9.in", std::ios::binary) << *input;
  if (prepare) prepare(directory);
  int error_pipe[2];
  if (pipe(error_pipe) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = fork();
  if (child == 0) {
    dup2(error_pipe[1], 2);
    close(error_pipe[0]);
    close(error_pipe[1]);
    const rlimit nothing{0, 0};
    if (chdir(directory.c_str()) == 0 &&
        (!no_file_growth || setrlimit(RLIMIT_FSIZE, &nothing) == 0))
      execl(SOLVER_PATH, SOLVER_PATH, static_cast<char *>(nullptr));
    _exit(127);
  }
  close(error_pipe[1]);
  std::string error;
  char chunk[4096];
  for (ssize_t got; (got = ::read(error_pipe[0], chunk, sizeof chunk)) > 0;)
    error.append(chunk, got);
  close(error_pipe[0]);
  int raw = 0;
  waitpid(child, &raw, 0);
  SolverRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(directory + "/9.out"), error};
  std::system(("rm -rf '" + directory + "'").c_str());
  return run;
}

void feed(const std::string &text) {
  static std::string held;
  held = text;
  input.bind(held.data(), held.size(), "9.in");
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
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) != 0;)
    text.append(chunk, got);
  if (pclose(pipe) != 0) throw std::runtime_error("the generator failed: " + options);
  return text;
}
