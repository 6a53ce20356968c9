// SHA-256 (FIPS 180-4) of bytes and of files, as lowercase hex; linear in the bytes, one
// 64-byte block at a time. Held to sha256sum's output by tests/test_testset.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class Sha256 {
 public:
  Sha256();
  void add(const void *bytes, std::size_t length);
  // The digest of everything added, as 64 hex digits; the object is spent afterwards.
  std::string hex();

 private:
  void compress(const unsigned char *block);

  std::uint32_t state[8];
  unsigned char pending[64];
  std::size_t pending_length = 0;
  std::uint64_t total_length = 0;
};

std::string sha256_hex(const std::string &bytes);

// The digest of the file at `path`; refused (io/fail.h, exit_file_error) when it cannot be read.
std::string sha256_file(const std::string &path);
