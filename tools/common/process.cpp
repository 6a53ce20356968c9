// Starting, limiting, timing and cleaning up after a child process; a few system calls per run
// and a /proc scan once it has ended.
#include "tools/common/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "io/fail.h"
#include "tools/common/leftovers.h"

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

bool limited(const ChildLimits &limits) {
  return limits.cpu_seconds > 0 || limits.wall_seconds > 0 || limits.memory_bytes > 0 ||
         limits.stack_bytes > 0 || limits.output_bytes > 0;
}

bool set_limit(int resource, rlim_t soft, rlim_t hard) {
  const rlimit limit{soft, hard};
  return setrlimit(resource, &limit) == 0;
}

// Async-signal-safe, as the child of a process with threads must be until it execs.
bool apply_limits(const ChildLimits &limits) {
  if (!limited(limits)) return true;
  // A signal this process ignores (SIGXFSZ, see io/fail.h) would stay ignored across exec, and a
  // write past the output limit would then fail quietly instead of ending the program.
  for (int kept : {SIGXFSZ, SIGPIPE, SIGXCPU}) signal(kept, SIG_DFL);
  bool set = set_limit(RLIMIT_CORE, 0, 0);
  if (limits.cpu_seconds > 0) {
    // Whole seconds: SIGXCPU once the limit is passed, SIGKILL a second later if it is caught.
    const rlim_t seconds = static_cast<rlim_t>(std::ceil(limits.cpu_seconds));
    set = set && set_limit(RLIMIT_CPU, seconds, seconds + 1);
  }
  if (limits.memory_bytes > 0)
    set = set && set_limit(RLIMIT_DATA, limits.memory_bytes, limits.memory_bytes);
  if (limits.stack_bytes > 0)
    set = set && set_limit(RLIMIT_STACK, limits.stack_bytes, limits.stack_bytes);
  if (limits.output_bytes > 0)
    set = set && set_limit(RLIMIT_FSIZE, limits.output_bytes, limits.output_bytes);
  return set;
}

// The child allocates nothing: another thread of the parent may have held the allocator's lock
// when it forked.
[[noreturn]] void start_in_child(const ChildRun &run, char *const *argv, int error_file,
                                 int report) {
  setpgid(0, 0);
  const char *step = "cannot be limited";
  if (apply_limits(run.limits)) {
    step = "cannot enter its directory";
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

// vfork: the child borrows this process's memory until it execs, so that starting it costs the
// same however much this process holds, and it does nothing there but set itself up. Only the
// parent returns; no local of the caller's lives across the vfork.
pid_t spawn(const ChildRun &run, char *const *argv, int error_file, int report) {
  const pid_t child = vfork();
  if (child == 0) start_in_child(run, argv, error_file, report);
  return child;
}

// Waits until `child` has exited, without reaping it, so that its process group stays its own;
// kills the group first when the wall time runs out. True when it ran out.
bool wait_for_exit(pid_t child, double wall_seconds) {
  bool out_of_time = false;
  if (wall_seconds > 0) {
    const int watch = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    if (watch < 0) {
      kill(-child, SIGKILL);
      fail_file("the child", "cannot be timed: %s", std::strerror(errno));
    }
    pollfd ended{watch, POLLIN, 0};
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(wall_seconds);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      const int got = poll(&ended, 1, static_cast<int>(std::max<long long>(0, left.count())));
      if (got > 0) break;
      if (got == 0) {
        out_of_time = true;
        kill(-child, SIGKILL);
        break;
      }
      if (errno != EINTR) break;
    }
    close(watch);
  }
  siginfo_t info;
  while (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
  }
  return out_of_time;
}

// This process's peak resident set (VmHWM), or 0 when it cannot be read.
long peak_resident_kilobytes() {
  std::FILE *status = std::fopen("/proc/self/status", "re");
  if (status == nullptr) return 0;
  char line[256];
  long kilobytes = 0;
  while (std::fgets(line, sizeof line, status) != nullptr)
    if (std::sscanf(line, "VmHWM: %ld kB", &kilobytes) == 1) break;
  std::fclose(status);
  return kilobytes;
}

double seconds(const timeval &user, const timeval &system) {
  return static_cast<double>(user.tv_sec + system.tv_sec) +
         static_cast<double>(user.tv_usec + system.tv_usec) / 1e6;
}

}  // namespace

ChildExit run_child(const ChildRun &run) {
  // Standard error goes to an unlinked file, not a pipe: a grandchild left holding a pipe open
  // would keep the read from ending.
  std::FILE *error_file = std::tmpfile();
  int report[2];
  if (error_file == nullptr || pipe2(report, O_CLOEXEC) != 0)
    fail_file(run.argv.at(0).c_str(), "cannot be run: %s", std::strerror(errno));
  std::vector<char *> argv;  // built here: the child of a process with threads may not allocate
  for (const std::string &word : run.argv) argv.push_back(const_cast<char *>(word.c_str()));
  argv.push_back(nullptr);
  const long forked_kilobytes = peak_resident_kilobytes();
  const auto start = std::chrono::steady_clock::now();
  pid_t child;
  {
    auto hold = hold_tracking();
    child = spawn(run, argv.data(), fileno(error_file), report[1]);
    if (child > 0) track_child(child);
  }
  if (child < 0) {
    std::fclose(error_file);
    fail_file(run.argv.at(0).c_str(), "cannot be run: %s", std::strerror(errno));
  }
  setpgid(child, child);  // the child has set it already; this only makes sure
  std::atomic<pid_t> *listed = list_child(child);
  if (stopping) kill(-child, SIGKILL);  // a stop that came while it was being started
  close(report[1]);
  const std::string failed_start = read_all(report[0], 4096);
  close(report[0]);

  ChildExit result;
  result.out_of_wall_time = wait_for_exit(child, run.limits.wall_seconds);
  result.wall_seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Whatever it started and left in its group; its number stays the group's until it is reaped.
  kill(-child, SIGKILL);
  int raw = 0;
  rusage usage{};
  while (wait4(child, &raw, 0, &usage) < 0 && errno == EINTR) {
  }
  if (listed != nullptr) *listed = 0;
  forget_child(child);
  end_leftovers();
  if (WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) result.signal = WTERMSIG(raw);
  result.cpu_seconds = seconds(usage.ru_utime, usage.ru_stime);
  result.peak_kilobytes = usage.ru_maxrss;
  result.forked_kilobytes = forked_kilobytes;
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
