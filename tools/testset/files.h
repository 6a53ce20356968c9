// The file operations a test set is written with beside the checked whole-file layer
// (tools/common/checked_file.h): folders made and listed, files moved and removed, the lock.
// Each costs a few system calls.
#pragma once

#include <string>
#include <vector>

// Each refuses (io/fail.h, exit_file_error) when the system does not do what is asked.
bool exists(const std::string &path);
// `path` and every folder above it.
void make_folders(const std::string &path);
void move_into_place(const std::string &from, const std::string &to);
// Removes `path` when it is there.
void remove_file(const std::string &path);
// Removes each folder above `path` (relative to `folder`) that is empty, from the deepest up.
void remove_empty_folders(const std::string &folder, const std::string &path);
// The names in folder `path`, sorted; none when it is not there.
std::vector<std::string> folder_names(const std::string &path);
// Locks the file `path` (created when missing) for the rest of the process: one holder when
// `exclusive`, else any number of shared ones. Refused at once when another process holds it.
void hold_lock(const std::string &path, bool exclusive, const char *holder);
// The folder part of `path`, with its final '/', or "" for a bare name.
std::string folder_of(const std::string &path);
// `path` made absolute from the working directory, without resolving links.
std::string absolute(const std::string &path);
