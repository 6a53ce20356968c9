// Thin wrappers over the system calls, each failure refused with its reason.
#include "tools/testset/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "io/fail.h"

namespace {

// Reads errno, so it must come straight after the failed call, before anything else can change it.
[[noreturn]] void refuse(const std::string &path, const char *what) {
  fail_file(path.c_str(), "%s: %s", what, std::strerror(errno));
}

}  // namespace

bool exists(const std::string &path) {
  struct stat status;
  // lstat does not follow links, so a dangling link exists. Any failure counts as absent, a folder
  // that may not be searched included.
  return lstat(path.c_str(), &status) == 0;
}

void make_folders(const std::string &path) {
  // For "a/b/c" this makes a, a/b, then a/b/c. The search starts at 1 to skip the slash of an
  // absolute path, and an empty path makes nothing.
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string prefix = path.substr(0, slash);
    if (!prefix.empty() && mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST)
      refuse(prefix, "cannot be created");
    if (slash == std::string::npos) return;
  }
}

void move_into_place(const std::string &from, const std::string &to) {
  // rename replaces an existing file in one step, but fails between file systems, so both paths
  // must be on the same one.
  if (rename(from.c_str(), to.c_str()) != 0) refuse(to, "cannot be put in place");
}

void remove_file(const std::string &path) {
  // A file already gone is no failure, so a removal cut short can be run again.
  if (unlink(path.c_str()) != 0 && errno != ENOENT) refuse(path, "cannot be removed");
}

// For "a/b/01.in" it tries a/b, then a, within `folder`; `folder` itself is not tried.
void remove_empty_folders(const std::string &folder, const std::string &path) {
  // rmdir refuses a folder that is not empty: what stays there is someone's.
  for (std::size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0;
       slash = path.rfind('/', slash - 1))
    if (rmdir((folder + "/" + path.substr(0, slash)).c_str()) != 0) return;
}

std::vector<std::string> folder_names(const std::string &path) {
  std::vector<std::string> names;
  DIR *folder = opendir(path.c_str());
  if (folder == nullptr) {
    // A folder not made yet lists as empty, so prepare_folder can clear a work folder that may not
    // exist.
    if (errno == ENOENT) return names;
    refuse(path, "cannot be listed");
  }
  while (const dirent *entry = readdir(folder))
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      names.push_back(entry->d_name);
  closedir(folder);
  // readdir promises no order; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

void hold_lock(const std::string &path, bool exclusive, const char *holder) {
  // The descriptor stays open, and the lock held, until the process ends.
  const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (descriptor < 0) refuse(path, "cannot be created");
  // LOCK_NB refuses at once instead of waiting for the holder. O_CLOEXEC above keeps the
  // descriptor from programs this process runs, which could otherwise hold the lock after it ends.
  if (flock(descriptor, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) refuse(path, "cannot be locked");
    fail_file(path.c_str(), "is held by %s", holder);
  }
}

std::string folder_of(const std::string &path) {
  const std::size_t slash = path.rfind('/');
  // The slash is kept: "tests/01.in" gives "tests/", and a bare "01.in" gives "".
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string absolute(const std::string &path) {
  if (!path.empty() && path[0] == '/') return path;
  char here[PATH_MAX];
  if (getcwd(here, sizeof here) == nullptr) refuse(".", "cannot be named");
  // Joined as text, with no ".." or link resolved: "../plan" in /w gives "/w/../plan".
  return std::string(here) + "/" + path;
}
