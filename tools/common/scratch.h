// A folder of the tools' own under the temporary directory, removed with all it holds when it
// goes: the working copy of a test, a candidate instance.
#pragma once

#include <string>

class ScratchFolder {
 public:
  // Made under $TMPDIR, or /tmp; refused (io/fail.h, exit_file_error) when it cannot be.
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder &) = delete;
  ScratchFolder &operator=(const ScratchFolder &) = delete;

  const std::string &path() const { return root; }
  std::string operator/(const std::string &name) const { return root + "/" + name; }

 private:
  std::string root;
};

// Copies the file `from` to `to`, replacing it; refused (exit_file_error) when it cannot be.
void copy_file(const std::string &from, const std::string &to);
