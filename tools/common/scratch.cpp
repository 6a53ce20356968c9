// Scratch folders and file copies for the tools that run programs; a copy costs its bytes.
#include "tools/common/scratch.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "io/fail.h"

ScratchFolder::ScratchFolder() {
  const char *temporary = std::getenv("TMPDIR");
  std::string pattern =
      std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") +
      "/pathmax-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr)
    fail_file(pattern.c_str(), "cannot be created: %s", std::strerror(errno));
  root = pattern;
}

// Never throws: a folder left behind must not end the run.
ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
}

void copy_file(const std::string &from, const std::string &to) {
  std::error_code error;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
  if (error)
    fail_file(from.c_str(), "cannot be copied to %s: %s", to.c_str(), error.message().c_str());
}
