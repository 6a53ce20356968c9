// The built test-set builder in a scratch folder, shared by its tests: a plan beside a
// hand-made input, the files a build leaves, and the manifest read back and checked.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support.h"
#include "tools/common/json_bytes.h"

namespace fs = std::filesystem;

inline const std::string worked = "3 3 2\n1 2 3\n1 2 5\n2 3 1\n1 3 10\n1 3 1\n2 2 -4\n";

// Every kind of line: comments and blank lines, a file in a subfolder with a quoted name, gen
// with quoted words, samples and allow= marks.
inline const std::string every_kind =
    "# the samples come first\n"
    "sample file 'hand made/worked.in'\n"
    "\n"
    "sample gen --n=5 --t=3 --seed=2   # tiny\n"
    "allow=unique gen --n=40 --ties --seed=5\n"
    "gen \"--shape=chains\" --n 300 --t 300\n"
    "sample allow=unique,wrap file hand\\ made/worked.in\n";

inline ProcessRun testset(const std::vector<std::string> &arguments, const std::string &directory) {
  return run_program(TESTSET_PATH, arguments, directory);
}

// A scratch folder holding the plan `plan` as plan.txt and worked.in in "hand made/".
struct Workshop {
  ScratchDirectory directory;
  explicit Workshop(const std::string &plan) {
    fs::create_directory(directory / "hand made");
    directory.write("hand made/worked.in", worked);
    directory.write("plan.txt", plan);
  }
  ProcessRun run(const std::vector<std::string> &arguments) const {
    return testset(arguments, directory.path());
  }
};

// Every regular file below `root` (not the records), with its bytes.
inline std::map<std::string, std::string> files_below(const std::string &root) {
  std::map<std::string, std::string> files;
  for (const auto &entry : fs::recursive_directory_iterator(root)) {
    const std::string relative = fs::relative(entry.path(), root).string();
    if (!entry.is_regular_file() || relative.compare(0, 8, ".testset") == 0) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    files[relative].assign(std::istreambuf_iterator<char>(file), {});
  }
  return files;
}

// When each file below `root` was last replaced: its inode and change time.
inline std::map<std::string, std::pair<ino_t, long>> stamps(const std::string &root) {
  std::map<std::string, std::pair<ino_t, long>> found;
  for (const auto &[name, bytes] : files_below(root)) {
    struct stat status;
    stat((root + "/" + name).c_str(), &status);
    found[name] = {status.st_ino, status.st_ctim.tv_sec * 1000000000L + status.st_ctim.tv_nsec};
  }
  return found;
}

inline Json manifest(const std::string &root) {
  std::ifstream file(root + "/tests.json", std::ios::binary);
  return parse_json(std::string(std::istreambuf_iterator<char>(file), {}));
}

inline void expect_sums_check(const std::string &root, std::size_t tests) {
  const ProcessRun check = run_program("/usr/bin/sha256sum", {"-c", "SHA256SUMS"}, root);
  EXPECT_EQ(check.status, 0) << check.out << check.error;
  EXPECT_EQ(std::count(check.out.begin(), check.out.end(), '\n'), static_cast<long>(2 * tests))
      << check.out;
}

// Starts `program` with `arguments` in `directory`, its output thrown away, and returns at once
// with its process id, for a test that stops it.
inline pid_t start_quietly(const std::string &program, const std::vector<std::string> &arguments,
                           const std::string &directory) {
  std::vector<char *> argv{const_cast<char *>("testset")};
  for (const std::string &argument : arguments) argv.push_back(const_cast<char *>(argument.data()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(directory.c_str()) == 0) {
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 1);
      dup2(quiet, 2);
      execv(program.c_str(), argv.data());
    }
    _exit(127);
  }
  return child;
}
