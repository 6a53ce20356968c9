// The one checked way the tools write and read whole files: a write lands whole or not at all
// (a temporary file beside the target, synced, renamed, the folder synced), and a read either
// gives every byte or refuses. A few system calls beyond the bytes moved, and two syncs a write.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Puts `bytes` at `path` so that a reader, even after a crash, finds the old file or the new one,
// never a part; `mode` as chmod takes it, whatever the umask says. Refused (io/fail.h,
// exit_file_error) naming `path` when any step fails, with the temporary file removed and the
// old file untouched.
void write_file_atomically(const std::string &path, std::string_view bytes, unsigned mode = 0644);

// Several files put in place together: every one is written and synced under a temporary name
// before the first is renamed, so that a full disk or a write error leaves all of them as they
// were. The renames themselves need no space, though a crash between two of them leaves the
// first ones new.
void write_files_atomically(const std::vector<std::pair<std::string, std::string>> &files);

// Every byte of the regular file at `path`. Refused (exit_file_error) naming it when it cannot
// be opened or read, or is not a regular file (a FIFO would block, a folder has no bytes).
std::string read_whole_file(const std::string &path);
