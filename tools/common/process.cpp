// Starting, limiting, timing and cleaning up after a child process; a few system calls per run,
// a look at its CPU clock every few milliseconds while it runs, and a /proc scan once it has
// ended while this process has other children (tools/common/leftovers.h).
#include "tools/common/process.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "io/fail.h"
#include "threads/plan.h"
#include "tools/common/leftovers.h"
#include "tools/common/scratch.h"
#include "tools/common/stop.h"

namespace {

constexpr std::size_t kept_errors = 64 << 10;

// The process groups of running children, so that a signal handler can end them; a slot is 0
// when free. More children at once than slots go unlisted (no tool runs that many).
std::atomic<pid_t> running[1024];
std::atomic<bool> stopping{false};

// The runs between starting a child and having reaped all it left, for wait_for_runs().
std::mutex runs_lock;
std::condition_variable runs_ended;
int runs_going = 0;

[[noreturn]] void wait_for_the_end() {
  for (;;) pause();
}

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
    // Whole seconds above the watch on its CPU clock, and the only hold on its children: SIGXCPU
    // once past it, SIGKILL a second later if that is caught.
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

// The stop handler (tools/common/stop.h) is this process's, not the program's: it goes back to
// the default before the signals the parent had blocked for the fork are let through again.
void restore_signals(const sigset_t &mask) {
  for (int stop : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction present;
    if (sigaction(stop, nullptr, &present) == 0 && present.sa_handler != SIG_IGN)
      signal(stop, SIG_DFL);
  }
  sigprocmask(SIG_SETMASK, &mask, nullptr);
}

// The child allocates nothing: another thread of the parent may have held the allocator's lock
// when it forked.
[[noreturn]] void start_in_child(const ChildRun &run, char *const *argv, int error_file, int report,
                                 const sigset_t &mask) {
  setpgid(0, 0);
  restore_signals(mask);
  // The program sees standard input, output and error, and no other descriptor this process
  // had (inherited or its own) past the exec; the report pipe stays open until then.
  close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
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
// parent returns; no local of the caller's lives across the vfork. Every signal is blocked
// meanwhile, so that no handler of this process runs in the borrowed memory.
pid_t spawn(const ChildRun &run, char *const *argv, int error_file, int report) {
  sigset_t all, mask;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &mask);
  const pid_t child = vfork();
  if (child == 0) start_in_child(run, argv, error_file, report, mask);
  pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  return child;
}

double cpu_clock_seconds(clockid_t clock) {
  timespec now{};
  if (clock_gettime(clock, &now) != 0) return 0;
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// How long to sleep before looking at the CPU clock again: a quarter of what is left, spread
// over the processors its threads may run on, between 1 and 100 ms.
int cpu_watch_milliseconds(double seconds_left) {
  const double milliseconds = 1000 * seconds_left / (4 * usable_processors());
  return static_cast<int>(std::clamp(milliseconds, 1.0, 100.0));
}

struct Ending {
  bool out_of_wall_time = false, out_of_cpu_time = false;
};

// Waits until `child` has exited, without reaping it, so that its process group stays its own;
// kills the group first when the wall time runs out or the child's CPU clock passes its limit.
Ending wait_for_exit(pid_t child, const ChildLimits &limits) {
  Ending ending;
  if (limits.wall_seconds > 0 || limits.cpu_seconds > 0) {
    const int watch = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    clockid_t clock;
    const bool clocked = limits.cpu_seconds > 0 && clock_getcpuclockid(child, &clock) == 0;
    if (watch < 0) {
      kill(-child, SIGKILL);
      fail_file("the child", "cannot be timed: %s", std::strerror(errno));
    }
    pollfd ended{watch, POLLIN, 0};
    const auto deadline =
        limits.wall_seconds > 0
            ? std::chrono::steady_clock::now() + std::chrono::duration<double>(limits.wall_seconds)
            : std::chrono::steady_clock::time_point::max();
    for (;;) {
      long long wait_ms = -1;
      if (limits.wall_seconds > 0)
        wait_ms = std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(
                                             deadline - std::chrono::steady_clock::now())
                                             .count());
      if (clocked) {
        const double left = limits.cpu_seconds - cpu_clock_seconds(clock);
        if (left <= 0) {
          ending.out_of_cpu_time = true;
          kill(-child, SIGKILL);
          break;
        }
        const long long watch_ms = cpu_watch_milliseconds(left);
        wait_ms = wait_ms < 0 ? watch_ms : std::min(wait_ms, watch_ms);
      }
      const int got = poll(&ended, 1, static_cast<int>(wait_ms));
      if (got > 0) break;
      if (got == 0 && limits.wall_seconds > 0 && std::chrono::steady_clock::now() >= deadline) {
        ending.out_of_wall_time = true;
        kill(-child, SIGKILL);
        break;
      }
      if (got < 0 && errno != EINTR) break;
    }
    close(watch);
  }
  siginfo_t info;
  while (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
  }
  return ending;
}

// An unlinked file for a child's standard error in the temporary directory, closed on exec so
// that no other child inherits it; -1 when none can be had.
int error_capture() {
  const std::string folder = temporary_directory();
  const int file = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (file >= 0) return file;
  std::string pattern = folder + "/pathmax-errors-XXXXXX";
  const int named = mkostemp(pattern.data(), O_CLOEXEC);
  if (named >= 0) unlink(pattern.c_str());
  return named;
}

// This process's peak resident set, or 0 when it cannot be had.
long peak_resident_kilobytes() {
  rusage own{};
  return getrusage(RUSAGE_SELF, &own) == 0 ? own.ru_maxrss : 0;
}

double seconds(const timeval &user, const timeval &system) {
  return static_cast<double>(user.tv_sec + system.tv_sec) +
         static_cast<double>(user.tv_usec + system.tv_usec) / 1e6;
}

}  // namespace

ChildExit run_child(const ChildRun &run) {
  catch_stops();
  if (stop_underway()) wait_for_the_end();
  // Standard error goes to an unlinked file, not a pipe: a grandchild left holding a pipe open
  // would keep the read from ending.
  const int error_file = error_capture();
  int report[2];
  if (error_file < 0 || pipe2(report, O_CLOEXEC) != 0) {
    if (error_file >= 0) close(error_file);
    fail_file(run.argv.at(0).c_str(), "cannot be run: %s", std::strerror(errno));
  }
  std::vector<char *> argv;  // built here: the child of a process with threads may not allocate
  for (const std::string &word : run.argv) argv.push_back(const_cast<char *>(word.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t child;
  {
    auto hold = hold_tracking();
    child = spawn(run, argv.data(), error_file, report[1]);
    if (child > 0) track_child(child);
  }
  if (child < 0) {
    const int error = errno;
    close(error_file);
    close(report[0]);
    close(report[1]);
    fail_file(run.argv.at(0).c_str(), "cannot be run: %s", std::strerror(error));
  }
  {
    std::lock_guard<std::mutex> hold(runs_lock);
    ++runs_going;
  }
  setpgid(child, child);  // the child has set it already; this only makes sure
  std::atomic<pid_t> *listed = list_child(child);
  if (stopping) kill(-child, SIGKILL);  // a stop that came while it was being started
  close(report[1]);
  const std::string failed_start = read_all(report[0], 4096);
  close(report[0]);

  ChildExit result;
  const Ending ending = wait_for_exit(child, run.limits);
  result.out_of_wall_time = ending.out_of_wall_time;
  result.out_of_cpu_time = ending.out_of_cpu_time;
  result.wall_seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Whatever it started and left in its group; its number stays the group's until it is reaped.
  kill(-child, SIGKILL);
  int raw = 0;
  rusage usage{};
  while (wait4(child, &raw, 0, &usage) < 0 && errno == EINTR) {
  }
  if (listed != nullptr) *listed = 0;
  // Read once the child has ended: the memory it borrowed until it exec'd is this process's,
  // and so is whatever another thread of this process took meanwhile.
  result.borrowed_kilobytes = peak_resident_kilobytes();
  forget_child(child);
  end_leftovers(child);
  {
    std::lock_guard<std::mutex> hold(runs_lock);
    --runs_going;
  }
  runs_ended.notify_all();
  if (stop_underway()) {
    close(error_file);
    wait_for_the_end();  // what the stop ended is no result
  }
  if (WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) result.signal = WTERMSIG(raw);
  result.cpu_seconds = seconds(usage.ru_utime, usage.ru_stime);
  result.peak_kilobytes = usage.ru_maxrss;
  if (failed_start.size() > sizeof(int)) {
    int error = 0;
    std::memcpy(&error, failed_start.data(), sizeof error);
    result.started = false;
    result.errors =
        run.argv[0] + ": " + failed_start.substr(sizeof error) + ": " + std::strerror(error);
  } else {
    lseek(error_file, 0, SEEK_SET);
    result.errors = read_all(error_file, kept_errors);
  }
  close(error_file);
  return result;
}

void stop_children() {
  stopping = true;
  for (std::atomic<pid_t> &slot : running) {
    const pid_t child = slot;
    if (child != 0) kill(-child, SIGKILL);
  }
}

void wait_for_runs(double seconds) {
  std::unique_lock<std::mutex> hold(runs_lock);
  runs_ended.wait_for(hold, std::chrono::duration<double>(seconds), [] { return runs_going == 0; });
}

bool runnable_file(const std::string &path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         access(path.c_str(), X_OK) == 0;
}

std::string program_on_path(const std::string &name) {
  const char *path = std::getenv("PATH");
  const std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = end == start ? "." : folders.substr(start, end - start);
    if (runnable_file(folder + "/" + name)) return folder + "/" + name;
    start = end + 1;
  }
  return "";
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
