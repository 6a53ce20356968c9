// Scratch folders, their registry for a stop, and file copies for the tools that run programs;
// a copy costs its bytes, a removal a walk of the folder.
#include "tools/common/scratch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

#include "io/fail.h"

namespace {

std::mutex folders_lock;
std::set<std::string> folders;  // every folder made and not yet removed, under folders_lock

// Deeper than this a folder a run made is left where it is, rather than the stack spent.
constexpr int deepest_removal = 512;

// Removes `name` in the folder `parent` and whatever it holds, never following a link. A folder
// that a run left without its owner's rights (mode 000, say) gets them back first: the tool
// owns it.
void remove_entry(int parent, const char *name, int depth) {
  if (unlinkat(parent, name, 0) == 0 || errno == ENOENT) return;
  struct stat status;
  if (fstatat(parent, name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(status.st_mode) ||
      depth > deepest_removal)
    return;
  if ((status.st_mode & S_IRWXU) != S_IRWXU) fchmodat(parent, name, S_IRWXU, 0);
  const int inside = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (inside < 0) return;
  DIR *listing = fdopendir(inside);
  if (listing == nullptr) {
    close(inside);
    return;
  }
  while (const dirent *entry = readdir(listing))
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      remove_entry(dirfd(listing), entry->d_name, depth + 1);
  closedir(listing);
  unlinkat(parent, name, AT_REMOVEDIR);
}

void remove_tree(const std::string &path) { remove_entry(AT_FDCWD, path.c_str(), 0); }

}  // namespace

std::string temporary_directory() {
  const char *temporary = std::getenv("TMPDIR");
  return temporary != nullptr && *temporary != '\0' ? temporary : "/tmp";
}

ScratchFolder::ScratchFolder() {
  std::string pattern = temporary_directory() + "/pathmax-XXXXXX";
  // A stop holds the lock for good: this waits there for the end.
  std::lock_guard<std::mutex> hold(folders_lock);
  if (mkdtemp(pattern.data()) == nullptr)
    fail_file(pattern.c_str(), "cannot be created: %s", std::strerror(errno));
  opened = open(pattern.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (opened < 0) {
    const int error = errno;
    rmdir(pattern.c_str());
    fail_file(pattern.c_str(), "cannot be opened: %s", std::strerror(error));
  }
  root = pattern;
  folders.insert(root);
}

// Never throws: a folder left behind must not end the run.
ScratchFolder::~ScratchFolder() {
  std::lock_guard<std::mutex> hold(folders_lock);
  close(opened);
  remove_tree(root);
  folders.erase(root);
}

void remove_every_scratch_folder() {
  folders_lock.lock();  // and never unlocked: the process is ending
  for (const std::string &folder : folders) remove_tree(folder);
}

void copy_file(const std::string &from, const std::string &to) {
  std::error_code error;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
  if (error)
    fail_file(from.c_str(), "cannot be copied to %s: %s", to.c_str(), error.message().c_str());
}
