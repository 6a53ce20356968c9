// Tracking the children this process runs and ending the rest; per sweep a read of the kernel's
// list of each thread's children (a /proc scan where it keeps none), none when this process has
// no child left.
#include "tools/common/leftovers.h"

#include <dirent.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

std::mutex tracked_lock;
std::set<pid_t> tracked;  // the runs forked here and not yet reaped
bool reaping = false;

// The parent of process `pid` from /proc/PID/stat, or 0 when it is gone.
pid_t parent_of(pid_t pid) {
  char path[64], text[512];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  std::FILE *file = std::fopen(path, "re");
  if (file == nullptr) return 0;
  const std::size_t got = std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  text[got] = '\0';
  // The command name in parentheses may hold anything; the fields after it do not.
  const char *after_name = std::strrchr(text, ')');
  int parent = 0;
  char state = 0;
  if (after_name == nullptr || std::sscanf(after_name + 1, " %c %d", &state, &parent) != 2)
    return 0;
  return parent;
}

// The last process number the kernel handed out, or 0 when it cannot be read.
long last_pid() {
  std::FILE *file = std::fopen("/proc/sys/kernel/ns_last_pid", "re");
  long last = 0;
  if (file == nullptr) return 0;
  if (std::fscanf(file, "%ld", &last) != 1) last = 0;
  std::fclose(file);
  return last;
}

// Each thread's children as the kernel lists them (/proc/self/task/TID/children): a read per
// thread, where a scan of /proc reads every process on the machine. False when the kernel keeps
// no such list.
bool listed_children(std::vector<pid_t> &children) {
  DIR *tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return false;
  bool listed = false;
  while (const dirent *entry = readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    const std::string path = std::string("/proc/self/task/") + entry->d_name + "/children";
    // A thread that ended meanwhile handed its children to another, listed too.
    std::FILE *file = std::fopen(path.c_str(), "re");
    if (file == nullptr) continue;
    listed = true;
    for (long pid; std::fscanf(file, "%ld", &pid) == 1;)
      children.push_back(static_cast<pid_t>(pid));
    std::fclose(file);
  }
  closedir(tasks);
  return listed;
}

// The processes whose parent is this one, read without the lock, so that runs ending at once
// look side by side and new runs start meanwhile. Where the kernel keeps no list of children,
// a scan of /proc: reading a process's stat can wait on its memory map, which a busy machine
// makes slow, so only the processes numbered from `first` on (started since the run) are read,
// all of them once the numbers have wrapped.
std::vector<pid_t> children_of_this_process(pid_t first) {
  std::vector<pid_t> found;
  if (listed_children(found)) return found;
  DIR *processes = opendir("/proc");
  if (processes == nullptr) return found;
  const pid_t self = getpid();
  const long last = last_pid();
  const bool wrapped = last < first;
  while (const dirent *entry = readdir(processes)) {
    char *end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (*end != '\0' || pid <= 0 || (!wrapped && pid < first)) continue;
    if (parent_of(static_cast<pid_t>(pid)) == self) found.push_back(static_cast<pid_t>(pid));
  }
  closedir(processes);
  return found;
}

// Kills those of `children` that are no tracked run and returns them. Each is held by a pidfd
// and found a child of this process again before the signal, under the lock that starting a run
// takes, so that a number reused since the scan is never signalled.
std::vector<pid_t> kill_untracked(const std::vector<pid_t> &children) {
  std::vector<pid_t> killed;
  const pid_t self = getpid();
  std::lock_guard<std::mutex> hold(tracked_lock);
  for (const pid_t pid : children) {
    if (tracked.count(pid) != 0) continue;
    const int held = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (held < 0) continue;
    if (parent_of(pid) == self) {
      syscall(SYS_pidfd_send_signal, held, SIGKILL, nullptr, 0);  // a zombie needs only reaping
      killed.push_back(pid);
    }
    close(held);
  }
  return killed;
}

// Whether this process may have a child at all: none at all is the common case of one run at a
// time whose program started nothing, and it needs no scan.
bool any_child() {
  siginfo_t info;
  return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0 || errno != ECHILD;
}

}  // namespace

std::unique_lock<std::mutex> hold_tracking() {
  std::unique_lock<std::mutex> hold(tracked_lock);
  if (!reaping) reaping = prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
  return hold;
}

void track_child(pid_t child) { tracked.insert(child); }

void forget_child(pid_t child) {
  std::lock_guard<std::mutex> hold(tracked_lock);
  tracked.erase(child);
}

void end_leftovers(pid_t run) {
  // Each one killed hands its own children here as it dies, so the sweep goes on until a scan
  // finds none.
  while (any_child()) {
    const std::vector<pid_t> killed = kill_untracked(children_of_this_process(run));
    if (killed.empty()) return;
    for (const pid_t pid : killed) waitpid(pid, nullptr, 0);
  }
}
