// Scratch directories and process runs for the end-to-end tests; a memory stream for the rest.
#include "tests/support.h"

#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/driver.h"
#include "io/number_io.h"

ScratchDirectory::ScratchDirectory() {
  char pattern[] = "/tmp/solver-test-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  root = pattern;
}

ScratchDirectory::~ScratchDirectory() { std::filesystem::remove_all(root); }

void ScratchDirectory::write(const std::string &name, const std::string &bytes) const {
  std::ofstream(*this / name, std::ios::binary) << bytes;
}

std::string ScratchDirectory::read(const std::string &name) const {
  struct stat status;
  if (stat((*this / name).c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return "<none>";
  std::ifstream file(*this / name, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

std::vector<std::string> ScratchDirectory::names() const {
  std::vector<std::string> found;
  for (const auto &entry : std::filesystem::directory_iterator(root))
    found.push_back(entry.path().filename());
  std::sort(found.begin(), found.end());
  return found;
}

ProcessRun run_program(const std::string &program, const std::vector<std::string> &arguments,
                       const std::string &directory, const std::string &standard_input,
                       bool no_file_growth) {
  // Standard input comes from an unlinked file, so that a large input cannot block the writer.
  char input_pattern[] = "/tmp/solver-input-XXXXXX";
  const int input_file = mkstemp(input_pattern);
  if (input_file < 0) throw std::runtime_error("mkstemp failed");
  unlink(input_pattern);
  if (::write(input_file, standard_input.data(), standard_input.size()) !=
          static_cast<ssize_t>(standard_input.size()) ||
      lseek(input_file, 0, SEEK_SET) != 0)
    throw std::runtime_error("cannot write the standard input");
  int out_pipe[2], error_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(error_pipe) != 0) throw std::runtime_error("pipe failed");
  std::vector<char *> argv = {const_cast<char *>(program.c_str())};
  for (const std::string &argument : arguments)
    argv.push_back(const_cast<char *>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    dup2(input_file, 0);
    dup2(out_pipe[1], 1);
    dup2(error_pipe[1], 2);
    for (int descriptor : {input_file, out_pipe[0], out_pipe[1], error_pipe[0], error_pipe[1]})
      close(descriptor);
    const rlimit nothing{0, 0};
    if (chdir(directory.c_str()) == 0 &&
        (!no_file_growth || setrlimit(RLIMIT_FSIZE, &nothing) == 0))
      execv(program.c_str(), argv.data());
    _exit(127);
  }
  for (int descriptor : {input_file, out_pipe[1], error_pipe[1]}) close(descriptor);
  // Both pipes are drained together, so that neither can fill up and stall the program.
  ProcessRun run{-1, "", ""};
  pollfd streams[] = {{out_pipe[0], POLLIN, 0}, {error_pipe[0], POLLIN, 0}};
  std::string *texts[] = {&run.out, &run.error};
  for (int open_streams = 2; open_streams > 0;) {
    if (poll(streams, 2, -1) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (streams[i].fd < 0 || streams[i].revents == 0) continue;
      char chunk[4096];
      const ssize_t got = ::read(streams[i].fd, chunk, sizeof chunk);
      if (got > 0) {
        texts[i]->append(chunk, got);
      } else {
        close(streams[i].fd);
        streams[i].fd = -1;
        --open_streams;
      }
    }
  }
  int raw = 0;
  waitpid(child, &raw, 0);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

SolverRun run_solver(const std::optional<std::string> &input,
                     const std::function<void(const std::string &directory)> &prepare,
                     bool no_file_growth) {
  ScratchDirectory directory;
  if (input) directory.write("9.in", *input);
  if (prepare) prepare(directory.path());
  const ProcessRun run = run_program(SOLVER_PATH, {}, directory.path(), "", no_file_growth);
  return {run.status, directory.read("9.out"), run.error};
}

void feed_through_file(const std::string &text) {
  static int descriptor = -1;
  if (descriptor >= 0) close(descriptor);
  char pattern[] = "/tmp/solver-feed-XXXXXX";
  descriptor = mkstemp(pattern);
  unlink(pattern);
  if (descriptor < 0 ||
      ::write(descriptor, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
      lseek(descriptor, 0, SEEK_SET) != 0)
    throw std::runtime_error("cannot write a scratch file");
  input.bind(descriptor, "9.in");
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
