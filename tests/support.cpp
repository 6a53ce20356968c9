// Scratch directories and process runs for the end-to-end tests; a memory stream for the rest.
#include "tests/support.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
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

#include "driver/driver.h"
#include "io/number_io.h"

// Runs programs and the solver for the tests in two ways. run_program starts a child process whose
// input and output are unlinked scratch files and whose error text comes back through a pipe;
// run_solver and run_without_standard_input build on it. The in-process helpers work on the
// program's own globals instead: the feed functions bind input to some bytes, and
// solve_what_was_fed points output at a memory stream for one solve, then puts stdout back.
// Because that state is shared, something must be fed before a solve, and two solves must not
// overlap.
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
  for (const auto &entry : std::filesystem::directory_iterator(path()))
    found.push_back(entry.path().filename());
  std::sort(found.begin(), found.end());
  return found;
}

namespace {

// An unlinked scratch file holding `bytes`, positioned at its start.
int scratch_file(const std::string &bytes) {
  char pattern[] = "/tmp/solver-scratch-XXXXXX";
  const int descriptor = mkstemp(pattern);
  if (descriptor < 0) throw std::runtime_error("mkstemp failed");
  // The name goes at once; the file lives until its last descriptor is closed, so nothing stays
  // behind if a test dies.
  unlink(pattern);
  if (::write(descriptor, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
      lseek(descriptor, 0, SEEK_SET) != 0)
    throw std::runtime_error("cannot write a scratch file");
  return descriptor;
}

std::string drain(int descriptor) {
  std::string text;
  char chunk[1 << 16];
  for (ssize_t got; (got = ::read(descriptor, chunk, sizeof chunk)) > 0;) text.append(chunk, got);
  close(descriptor);
  return text;
}

}  // namespace

ProcessRun run_program(const std::string &program, const std::vector<std::string> &arguments,
                       const std::string &directory, const std::string &standard_input,
                       Limits limits, Sink sink) {
  // Standard input and output are files, so that neither can block the program on a full pipe,
  // and a file-size limit applies to what it writes on standard output.
  const int input_file = scratch_file(standard_input), output_file = scratch_file("");
  int error_pipe[2];
  if (pipe(error_pipe) != 0) throw std::runtime_error("pipe failed");
  std::vector<char *> argv = {const_cast<char *>(program.c_str())};
  for (const std::string &argument : arguments)
    argv.push_back(const_cast<char *>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    dup2(input_file, 0);
    dup2(error_pipe[1], 2);
    if (sink == Sink::file) dup2(output_file, 1);
    if (sink == Sink::full_disk) dup2(open("/dev/full", O_WRONLY), 1);
    if (sink == Sink::closed) close(1);
    for (int descriptor : {input_file, output_file, error_pipe[0], error_pipe[1]})
      close(descriptor);
    auto within = [](int resource, long bytes) {
      const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
      return bytes < 0 || setrlimit(resource, &limit) == 0;
    };
    // A failure of any step falls through to status 127. A relative program path is looked up from
    // `directory`, as chdir comes first.
    if (chdir(directory.c_str()) == 0 && within(RLIMIT_FSIZE, limits.file_size) &&
        within(RLIMIT_AS, limits.address_space))
      execv(program.c_str(), argv.data());
    // _exit leaves alone the stdio buffers copied by fork, which exit would write out a second
    // time.
    _exit(127);
  }
  close(input_file);
  // While the parent held this end open, drain would never see the end of the pipe.
  close(error_pipe[1]);
  // Drained before waitpid: a child with more error text than the pipe holds would block, and the
  // wait would never end.
  ProcessRun run{-1, "", drain(error_pipe[0])};
  int raw = 0;
  waitpid(child, &raw, 0);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  // The child wrote through the same file offset, which now stands at the end of its output.
  lseek(output_file, 0, SEEK_SET);
  run.out = drain(output_file);
  return run;
}

ProcessRun run_without_standard_input(const std::string &program,
                                      const std::vector<std::string> &arguments,
                                      const std::string &directory, Sink sink) {
  // The shell closes the descriptor and puts the program in its place.
  std::vector<std::string> through_shell = {"-c", "exec \"$0\" \"$@\" <&-", program};
  through_shell.insert(through_shell.end(), arguments.begin(), arguments.end());
  return run_program("/bin/sh", through_shell, directory, "", {}, sink);
}

SolverRun run_solver(const std::optional<std::string> &text,
                     const std::function<void(const std::string &directory)> &prepare,
                     bool no_file_growth) {
  ScratchDirectory directory;
  if (text) directory.write("9.in", *text);
  if (prepare) prepare(directory.path());
  const ProcessRun run =
      run_program(SOLVER_PATH, {}, directory.path(), "", {no_file_growth ? 0 : -1, -1});
  return {run.status, directory.read("9.out"), run.error};
}

void feed_through_file(const std::string &text) {
  static int descriptor = -1;
  if (descriptor >= 0) close(descriptor);
  descriptor = scratch_file(text);
  input.bind(descriptor, "9.in");
}

// A sequenced-packet socket keeps each write a record of its own, and a read takes one record.
FeedInPieces::FeedInPieces(const std::string &bytes, std::size_t piece) : text(bytes) {
  if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends) != 0)
    throw std::runtime_error("socketpair failed");
  input.bind(ends[0], "9.in");
  // A thread of its own, since the socket can fill up before anyone reads. With 10 bytes and a
  // piece of 4 it sends 4, 4 and 2. piece must be at least 1, or sent would not advance.
  writer = std::thread([this, piece] {
    for (std::size_t sent = 0; sent < text.size(); sent += piece) {
      const std::size_t size = std::min(piece, text.size() - sent);
      // MSG_NOSIGNAL turns a closed reading end into a failed send, which ends the loop instead of
      // killing the process by SIGPIPE.
      if (send(ends[1], text.data() + sent, size, MSG_NOSIGNAL) != static_cast<ssize_t>(size))
        break;
    }
    shutdown(ends[1], SHUT_WR);
  });
}

// Closing the reading end wakes a writer that waits for room.
FeedInPieces::~FeedInPieces() {
  close(ends[0]);
  // Joined before ends[1] is closed, as the thread may still be using it.
  writer.join();
  close(ends[1]);
}

void build_tree(std::int64_t vertices, const std::string &edges) {
  // `edges` holds no counts, so n and m are set here, and the text must have vertices - 1 edges.
  n = vertices;
  m = vertices - 1;
  allocate_tables();
  feed(edges);
  run_phases(Phase::spanning_tree, Phase::decomposition);
}

void feed(const std::string &text) {
  // input is given a pointer into this copy, which outlives the caller's string but is replaced by
  // the next feed.
  static std::string held;
  held = text;
  input.bind(held.data(), held.size(), "9.in");
}

std::string solve_in_process(const std::string &text) {
  feed(text);
  return solve_what_was_fed();
}

std::string solve_what_was_fed() {
  char *bytes = nullptr;
  std::size_t length = 0;
  output = open_memstream(&bytes, &length);
  try {
    solve_instance();
  } catch (...) {
    std::fclose(output);
    std::free(bytes);
    // Without this a refusal would leave output pointing at a closed stream for the next test.
    output = stdout;
    throw;
  }
  // bytes and length are settled once the stream is closed, so the answer is copied after this and
  // the buffer freed last.
  std::fclose(output);
  output = stdout;
  std::string answer(bytes, length);
  std::free(bytes);
  return answer;
}

const std::string &worked_instance() {
  static const std::string text = [] {
    std::ifstream file(EXAMPLE_PATH, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    // A failed open leaves `file` in a failed state. The throw leaves `text` uninitialised, so a
    // later call tries again.
    if (!file) throw std::runtime_error("cannot read " EXAMPLE_PATH);
    return bytes.str();
  }();
  return text;
}

std::string version_text(const std::string &program) {
  return program + " (pathmax) " PROJECT_VERSION
                   "\n"
                   "Copyright (C) 2026 the pathmax authors.\n"
                   "License MIT: <https://opensource.org/licenses/MIT>.\n"
                   "This is free software: you are free to change and redistribute it.\n"
                   "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::string generate(const std::string &options) {
  std::string command = "'" GENERATOR_PATH "' " + options;
  std::FILE *pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot start the generator");
  std::string text;
  char chunk[1 << 16];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) != 0;)
    text.append(chunk, got);
  // pclose gives the wait status, so an exit code other than 0 and a death by signal both count as
  // failure.
  if (pclose(pipe) != 0) throw std::runtime_error("the generator failed: " + options);
  return text;
}
