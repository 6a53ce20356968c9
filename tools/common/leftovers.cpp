// Tracking the children this process runs and ending the rest; per sweep a read of the kernel's
// list of each thread's children, or a /proc scan where it keeps none.
#include "tools/common/leftovers.h"

#include <dirent.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Every process whose parent is this one, from a scan of /proc.
std::vector<pid_t> scanned_children() {
  std::vector<pid_t> found;
  DIR *processes = opendir("/proc");
  if (processes == nullptr) return found;
  const pid_t self = getpid();
  while (const dirent *entry = readdir(processes)) {
    char *end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (*end != '\0' || pid <= 0) continue;
    if (parent_of(static_cast<pid_t>(pid)) == self) found.push_back(static_cast<pid_t>(pid));
  }
  closedir(processes);
  return found;
}

// The children of this process that are no tracked run.
std::vector<pid_t> untracked_children() {
  std::lock_guard<std::mutex> hold(tracked_lock);
  std::vector<pid_t> children;
  if (!listed_children(children)) children = scanned_children();
  std::vector<pid_t> found;
  for (const pid_t pid : children)
    if (tracked.count(pid) == 0) found.push_back(pid);
  return found;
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

void end_leftovers() {
  // Each one killed hands its own children here as it dies, so the sweep goes on until a scan
  // finds none.
  for (std::vector<pid_t> found = untracked_children(); !found.empty();
       found = untracked_children()) {
    for (pid_t pid : found) kill(pid, SIGKILL);
    for (pid_t pid : found) waitpid(pid, nullptr, 0);
  }
}
