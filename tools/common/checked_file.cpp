// Whole-file writes through a synced temporary and a rename, and whole-file reads; each failure
// refused with the system's reason.
#include "tools/common/checked_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "io/fail.h"

namespace {

// Closes the descriptor however the step ends.
struct Descriptor {
  int number;
  ~Descriptor() {
    if (number >= 0) close(number);
  }
};

[[noreturn]] void refuse(const std::string &path, const char *what, int error) {
  fail_file(path.c_str(), "%s: %s", what, std::strerror(error));
}

std::string folder_of(const std::string &path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A file written in full under a temporary name beside its target; removed when it goes unless
// it was renamed into place.
class StagedFile {
 public:
  StagedFile(const std::string &target, std::string_view bytes, unsigned mode) : path(target) {
    const std::size_t slash = target.rfind('/');
    // Hidden and marked, so that a file a crash leaves behind is told from the set's own.
    temporary = target.substr(0, slash + 1) + "." +
                target.substr(slash == std::string::npos ? 0 : slash + 1) + ".tmp-XXXXXX";
    const Descriptor file{mkostemp(temporary.data(), O_CLOEXEC)};
    if (file.number < 0) {
      temporary.clear();
      refuse(path, "cannot be written", errno);
    }
    // A constructor that throws runs no destructor: the temporary goes here.
    auto give_up = [&] {
      const int error = errno;
      unlink(temporary.c_str());
      temporary.clear();
      refuse(path, "cannot be written", error);
    };
    std::size_t written = 0;
    while (written < bytes.size()) {
      const ssize_t put = write(file.number, bytes.data() + written, bytes.size() - written);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) give_up();
      written += static_cast<std::size_t>(put);
    }
    if (fchmod(file.number, static_cast<mode_t>(mode)) != 0 || fsync(file.number) != 0) give_up();
  }
  ~StagedFile() {
    if (!temporary.empty()) unlink(temporary.c_str());
  }
  StagedFile(const StagedFile &) = delete;
  StagedFile &operator=(const StagedFile &) = delete;

  void put_in_place() {
    if (rename(temporary.c_str(), path.c_str()) != 0) refuse(path, "cannot be put in place", errno);
    temporary.clear();
  }

  std::string folder() const { return folder_of(path); }

  // The rename reaches the disk only with its folder.
  void sync_folder() const {
    const Descriptor folder{open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder.number < 0 || fsync(folder.number) != 0)
      refuse(path, "cannot be put in place", errno);
  }

 private:
  std::string path, temporary;
};

}  // namespace

void write_file_atomically(const std::string &path, std::string_view bytes, unsigned mode) {
  StagedFile staged(path, bytes, mode);
  staged.put_in_place();
  staged.sync_folder();
}

void write_files_atomically(const std::vector<std::pair<std::string, std::string>> &files) {
  std::vector<std::unique_ptr<StagedFile>> staged;
  for (const auto &[path, bytes] : files)
    staged.push_back(std::make_unique<StagedFile>(path, bytes, 0644));
  for (const auto &file : staged) file->put_in_place();
  // Each folder once: a sync costs a journal commit.
  std::vector<std::string> synced;
  for (const auto &file : staged)
    if (std::find(synced.begin(), synced.end(), file->folder()) == synced.end()) {
      file->sync_folder();
      synced.push_back(file->folder());
    }
}

std::string read_whole_file(const std::string &path) {
  // Not blocking on the opening, in case the name is a FIFO's.
  const Descriptor file{open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (file.number < 0) refuse(path, "cannot be opened", errno);
  struct stat status;
  if (fstat(file.number, &status) != 0) refuse(path, "cannot be read", errno);
  if (!S_ISREG(status.st_mode)) fail_file(path.c_str(), "is not a regular file");
  std::string bytes;
  std::size_t size = 0;
  bytes.resize(static_cast<std::size_t>(status.st_size) + 1);
  for (;;) {
    if (size == bytes.size()) bytes.resize(2 * bytes.size());
    const ssize_t got = read(file.number, &bytes[size], bytes.size() - size);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) refuse(path, "cannot be read", errno);
    if (got == 0) break;
    size += static_cast<std::size_t>(got);
  }
  bytes.resize(size);
  return bytes;
}
