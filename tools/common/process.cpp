// Starting, waiting for and cleaning up after a child process; a few system calls per run.
#include "tools/common/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "io/fail.h"

namespace {

constexpr std::size_t kept_errors = 64 << 10;

// The process groups of running children, so that a signal handler can end them; a slot is 0
// when free. More children at once than slots go unlisted (no tool runs that many).
std::atomic<pid_t> running[1024];
std::atomic<bool> stopping{false};

std::atomic<pid_t> *list_child(pid_t child) {
  for (std::atomic<pid_t> &slot : running) {
    pid_t free = 0;
    if (slot.compare_exchange_strong(free, child)) return &slot;
  }
  return nullptr;
}

// Opens `path` as descriptor `target` in the child; /dev/null when the path is empty.
bool redirect(const std::string &path, int flags, int target) {
  const int descriptor = open(path.empty() ? "/dev/null" : path.c_str(), flags, 0644);
  if (descriptor < 0) return false;
  if (descriptor != target && (dup2(descriptor, target) < 0 || close(descriptor) != 0))
    return false;
  return true;
}

// The child allocates nothing: another thread of the parent may have held the allocator's lock
// when it forked.
[[noreturn]] void start_in_child(const ChildRun &run, char *const *argv, int error_file,
                                 int report) {
  setpgid(0, 0);
  const char *step = "cannot enter its directory";
  if (run.directory.empty() || chdir(run.directory.c_str()) == 0) {
    step = "cannot open its standard input";
    if (redirect(run.standard_input, O_RDONLY, 0)) {
      step = "cannot create its standard output";
      if (redirect(run.standard_output, O_WRONLY | O_CREAT | O_TRUNC, 1)) {
        step = "cannot be started";
        if (dup2(error_file, 2) >= 0) execv(argv[0], argv);
      }
    }
  }
  // The reason goes back on a pipe that exec would have closed; the parent words it.
  const int error = errno;
  const std::size_t length = std::strlen(step);
  if (write(report, &error, sizeof error) < 0 || write(report, step, length) < 0) _exit(127);
  _exit(127);
}

std::string read_all(int descriptor, std::size_t limit) {
  std::string text;
  char chunk[4096];
  ssize_t got;
  while (text.size() < limit && (got = read(descriptor, chunk, sizeof chunk)) != 0) {
    if (got < 0) {
      if (errno == EINTR) continue;
      break;
    }
    text.append(chunk, static_cast<std::size_t>(got));
  }
  return text.substr(0, limit);
}

}  // namespace

ChildExit run_child(const ChildRun &run) {
  // Standard error goes to an unlinked file, not a pipe: a grandchild left holding a pipe open
  // would keep the read from ending.
  std::FILE *error_file = std::tmpfile();
  std::vector<char *> argv;
  for (const std::string &word : run.argv) argv.push_back(const_cast<char *>(word.c_str()));
  argv.push_back(nullptr);
  int report[2];
  if (error_file == nullptr || pipe2(report, O_CLOEXEC) != 0)
    fail_file(run.argv.at(0).c_str(), "cannot be run: %s", std::strerror(errno));
  const pid_t child = fork();
  if (child < 0) {
    std::fclose(error_file);
    fail_file(run.argv.at(0).c_str(), "cannot be run: %s", std::strerror(errno));
  }
  if (child == 0) start_in_child(run, argv.data(), fileno(error_file), report[1]);
  setpgid(child, child);  // also here, so that the group exists whichever side runs first
  std::atomic<pid_t> *listed = list_child(child);
  if (stopping) kill(-child, SIGKILL);  // a stop that came while it was being started
  close(report[1]);
  const std::string failed_start = read_all(report[0], 4096);
  close(report[0]);

  ChildExit result;
  int raw = 0;
  rusage usage{};
  while (wait4(child, &raw, 0, &usage) < 0 && errno == EINTR) {
  }
  kill(-child, SIGKILL);  // whatever it started and left behind
  if (listed != nullptr) *listed = 0;
  if (WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) result.signal = WTERMSIG(raw);
  result.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  result.peak_kilobytes = usage.ru_maxrss;
  if (failed_start.size() > sizeof(int)) {
    int error = 0;
    std::memcpy(&error, failed_start.data(), sizeof error);
    result.errors =
        run.argv[0] + ": " + failed_start.substr(sizeof error) + ": " + std::strerror(error);
  } else {
    std::rewind(error_file);
    result.errors = read_all(fileno(error_file), kept_errors);
  }
  std::fclose(error_file);
  return result;
}

void stop_children() {
  stopping = true;
  for (std::atomic<pid_t> &slot : running) {
    const pid_t child = slot;
    if (child != 0) kill(-child, SIGKILL);
  }
}

std::string this_executable() {
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) fail_file("/proc/self/exe", "cannot be read to find this program");
  return std::string(self, static_cast<std::size_t>(length));
}

std::string sibling_tool(const std::string &name) {
  std::string directory = this_executable();
  directory.erase(directory.rfind('/') + 1);
  for (const std::string &candidate : {"pathmax-" + name, name}) {
    struct stat found;
    const std::string path = directory + candidate;
    if (stat(path.c_str(), &found) == 0 && S_ISREG(found.st_mode) &&
        access(path.c_str(), X_OK) == 0)
      return path;
  }
  fail_file((directory + "pathmax-" + name).c_str(), "is not there, nor %s beside it",
            name.c_str());
}
