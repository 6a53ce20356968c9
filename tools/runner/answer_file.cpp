// Looking at a run's answer through descriptors; a few system calls.
#include "tools/runner/answer_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Finds a run's answer step by step, from the scratch folder to the optional folder inside it to
// the file, and reads its start. The inner folder and the file are each checked by type before
// their rights are given back and before they are opened. The first obstacle ends the search and
// becomes `problem`. The other fields are filled together, after the read has succeeded.
const char *what_it_is(mode_t mode) {
  if (S_ISLNK(mode)) return "is a symbolic link";
  if (S_ISFIFO(mode)) return "is a FIFO";
  if (S_ISDIR(mode)) return "is a folder";
  if (S_ISSOCK(mode)) return "is a socket";
  return "is a device";
}

// The owner's rights on `name` in `folder`, which the tool owns, given back.
void give_rights_back(int folder, const char *name, const struct stat &status, mode_t rights) {
  // Missing bits are added and the others kept: 0444 with rights 0600 becomes 0644.
  if ((status.st_mode & rights) != rights)
    fchmodat(folder, name, (status.st_mode & 07777) | rights, 0);
}

}  // namespace

AnswerFile look_at_answer(int scratch, const std::string &folder, const std::string &name) {
  AnswerFile answer;
  struct stat status;
  // The scratch folder through /proc: fchmodat() takes no O_PATH descriptor alone.
  const std::string self = "/proc/self/fd/" + std::to_string(scratch);
  if (fstat(scratch, &status) == 0) give_rights_back(AT_FDCWD, self.c_str(), status, S_IRWXU);
  int directory = scratch;
  if (!folder.empty()) {
    if (fstatat(scratch, folder.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISDIR(status.st_mode)) {
      answer.problem = "is not there: its folder was removed or replaced";
      return answer;
    }
    give_rights_back(scratch, folder.c_str(), status, S_IRWXU);
    directory = openat(scratch, folder.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (directory < 0) {
      answer.problem = "is not there: its folder cannot be opened";
      return answer;
    }
  }
  const int file = [&] {
    if (fstatat(directory, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
      answer.problem = "is missing";
      return -1;
    }
    if (!S_ISREG(status.st_mode)) {
      answer.problem = what_it_is(status.st_mode);
      return -1;
    }
    give_rights_back(directory, name.c_str(), status, S_IRUSR | S_IWUSR);
    // The name may have changed since the check: O_NOFOLLOW refuses a link, and O_NONBLOCK keeps a
    // FIFO from holding up the open.
    return openat(directory, name.c_str(),
                  O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  }();
  // The scratch descriptor belongs to the caller and stays open.
  if (directory != scratch) close(directory);
  if (file < 0) {
    if (answer.problem.empty()) answer.problem = "cannot be opened";
    return answer;
  }
  char start[256];
  // Type and size are taken again from the open descriptor, so they describe the very file that is
  // read. An empty file gives 0, not -1, and counts as regular.
  const ssize_t got = fstat(file, &status) == 0 && S_ISREG(status.st_mode)
                          ? pread(file, start, sizeof start, 0)
                          : -1;
  close(file);
  if (got < 0) {
    answer.problem = "cannot be read";
    return answer;
  }
  answer.regular = true;
  answer.bytes = static_cast<std::uint64_t>(status.st_size);
  answer.start.assign(start, static_cast<std::size_t>(got));
  return answer;
}
