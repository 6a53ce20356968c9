// Files are told apart by device and inode where they exist, by the real path of their folder
// and their name where they do not yet.
#include "tools/shrink/shrink_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "io/fail.h"

namespace {

std::string folder_of(const std::string &path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string &path) { return path.substr(path.rfind('/') + 1); }

// The path as its folder's real path and its own name; the same spelling for the same place.
std::string resolved(const std::string &path) {
  char real[PATH_MAX];
  if (realpath(path.c_str(), real) != nullptr) return real;
  if (realpath(folder_of(path).c_str(), real) == nullptr) return path;
  return std::string(real) + "/" + name_of(path);
}

bool same_file(const std::string &a, const std::string &b) {
  struct stat first, second;
  if (stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0)
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  return resolved(a) == resolved(b);
}

// By trying: a file opened for writing and left as it was, and a new file made and removed in
// its folder, where the atomic write makes its own.
void check_writable(const std::string &path) {
  struct stat found;
  if (stat(path.c_str(), &found) == 0) {
    if (S_ISDIR(found.st_mode)) fail_file(path.c_str(), "cannot be written: it is a folder");
    // A device or a pipe is never renamed over, nor written to: shrink's outputs are files.
    if (!S_ISREG(found.st_mode))
      fail_file(path.c_str(), "cannot be written: it is not a regular file");
    const int descriptor = open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY);
    if (descriptor < 0) fail_file(path.c_str(), "cannot be written: %s", std::strerror(errno));
    close(descriptor);
  }
  const std::string target = resolved(path);
  std::string probe = folder_of(target) + "/." + name_of(target) + ".XXXXXX";
  const int descriptor = mkstemp(probe.data());
  if (descriptor < 0)
    fail_file(path.c_str(), "cannot be written: its folder %s: %s", folder_of(target).c_str(),
              std::strerror(errno));
  close(descriptor);
  unlink(probe.c_str());
}

}  // namespace

void check_outputs(const std::string &input, const std::vector<std::string> &outputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (same_file(outputs[i], input))
      fail_file(outputs[i].c_str(), "cannot be written: it is the input, %s", input.c_str());
    for (std::size_t k = 0; k < i; ++k)
      if (same_file(outputs[i], outputs[k]))
        fail_file(outputs[i].c_str(), "cannot be written: it is the same file as %s",
                  outputs[k].c_str());
    check_writable(outputs[i]);
  }
}
