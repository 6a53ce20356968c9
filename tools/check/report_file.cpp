// A write of its own until the tools share one checked file layer: temporary file, fsync,
// rename; the temporary file is removed whatever step fails.
#include "tools/check/report_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "io/fail.h"

namespace {

// testlib's names for the outcomes, in Outcome's order.
const char *const appes_outcomes[] = {"accepted", "wrong-answer", "presentation-error", "fail"};

// `text` with the characters XML gives a meaning written as entities.
std::string xml_text(const std::string &text) {
  std::string safe;
  for (const char c : text) {
    switch (c) {
      case '&':
        safe += "&amp;";
        break;
      case '<':
        safe += "&lt;";
        break;
      case '>':
        safe += "&gt;";
        break;
      case '"':
        safe += "&quot;";
        break;
      default:
        safe += c;
    }
  }
  return safe;
}

// False, with errno saying why, when not all of `text` went to `descriptor`.
bool write_all(int descriptor, const std::string &text) {
  for (std::size_t sent = 0; sent < text.size();) {
    const ssize_t put = ::write(descriptor, text.data() + sent, text.size() - sent);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put == 0) errno = EIO;
      return false;
    }
    sent += static_cast<std::size_t>(put);
  }
  return true;
}

[[noreturn]] void refuse(const std::string &path, const char *what, int error) {
  fail_file(path.c_str(), "%s: %s", what, std::strerror(error));
}

// A FIFO with no reader yet is refused rather than waited on; O_TRUNC is for a regular file
// and means nothing to a FIFO or a device.
void write_straight(const std::string &path, const std::string &text) {
  const int descriptor = open(path.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) refuse(path, "cannot be opened", errno);
  const int flags = fcntl(descriptor, F_GETFL);
  const bool written = flags >= 0 && fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0 &&
                       write_all(descriptor, text);
  const int error = errno;
  if (close(descriptor) != 0 && written) refuse(path, "cannot be written", errno);
  if (!written) refuse(path, "cannot be written", error);
}

// The file a link names is replaced, not the link.
std::string target_of(const std::string &path) {
  char resolved[PATH_MAX];
  struct stat link;
  if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) &&
      realpath(path.c_str(), resolved) != nullptr)
    return resolved;
  return path;
}

void write_replacing(const std::string &path, const std::string &text) {
  const std::string target = target_of(path);
  std::vector<char> temporary(target.begin(), target.end());
  const std::string suffix = ".XXXXXX";
  temporary.insert(temporary.end(), suffix.begin(), suffix.end());
  temporary.push_back('\0');
  const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
  // A judge may give a file it made in a folder the checker cannot write.
  if (descriptor < 0 && errno == EACCES && access(target.c_str(), W_OK) == 0)
    return write_straight(target, text);
  if (descriptor < 0) refuse(path, "cannot be created", errno);
  const mode_t mask = umask(0);
  umask(mask);
  bool done = fchmod(descriptor, 0666 & ~mask) == 0 && write_all(descriptor, text) &&
              fsync(descriptor) == 0;
  int error = errno;
  if (close(descriptor) != 0 && done) {
    done = false;
    error = errno;
  }
  if (done && rename(temporary.data(), target.c_str()) != 0) {
    done = false;
    error = errno;
  }
  if (done) return;
  unlink(temporary.data());
  refuse(path, "cannot be written", error);
}

// A report over the jury's answer or the contestant's would lose it.
void refuse_judged_file(const std::string &path, const std::vector<std::string> &judged) {
  struct stat report, file;
  if (stat(path.c_str(), &report) != 0 || !S_ISREG(report.st_mode)) return;
  for (const std::string &name : judged)
    if (name != "-" && stat(name.c_str(), &file) == 0 && file.st_dev == report.st_dev &&
        file.st_ino == report.st_ino)
      fail_file(path.c_str(), "is %s, one of the files judged, and is left as it is", name.c_str());
}

}  // namespace

std::string appes_form(const Verdict &verdict) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><result outcome = \"") +
         appes_outcomes[static_cast<int>(verdict.outcome)] + "\">" +
         xml_text(printable_text(verdict.detail)) + "</result>\n";
}

void write_report_file(const std::string &path, const std::string &text,
                       const std::vector<std::string> &judged) {
  refuse_judged_file(path, judged);
  struct stat status;
  if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
    write_straight(path, text);
  else
    write_replacing(path, text);
}
