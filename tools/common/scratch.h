// A folder of the tools' own under the temporary directory, removed with all it holds when it
// goes, whatever modes a run left in it: the working copy of a test, a candidate instance.
// A removal costs a walk of what it holds.
#pragma once

#include <string>

class ScratchFolder {
 public:
  // Made under $TMPDIR, or /tmp; refused (io/fail.h, exit_file_error) when it cannot be. Once a
  // stop has begun (tools/common/stop.h) no folder is made: the call waits for the end.
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder &) = delete;
  ScratchFolder &operator=(const ScratchFolder &) = delete;

  const std::string &path() const { return root; }
  std::string operator/(const std::string &name) const { return root + "/" + name; }
  // The folder itself, opened when it was made (O_PATH): whatever a run did to its name, what
  // is reached through this is what was made.
  int descriptor() const { return opened; }

 private:
  std::string root;
  int opened;
};

// Removes every scratch folder there is, for a stop: from then on none is made or removed.
void remove_every_scratch_folder();

// The temporary directory: $TMPDIR when it is set and not empty, else /tmp.
std::string temporary_directory();

// Copies the file `from` to `to`, replacing it; refused (exit_file_error) when it cannot be.
void copy_file(const std::string &from, const std::string &to);
