// SHA-256 of bytes and of files, as lowercase hex, from OpenSSL's libcrypto; linear in the bytes.
// Held to sha256sum's output by tests/test_testset.cpp.
#pragma once

#include <string>

std::string sha256_hex(const std::string &bytes);

// The digest of the file at `path`, read in pieces; refused (io/fail.h, exit_file_error) when it
// cannot be read.
std::string sha256_file(const std::string &path);
