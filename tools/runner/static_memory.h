// The writable memory a program file maps before its first instruction: the static arrays of a
// solution, which an exec under a smaller RLIMIT_DATA answers with a SIGSEGV. Reads the ELF
// header and program headers only.
#pragma once

#include <cstdint>
#include <string>

// The sum of the sizes in memory of the writable loadable segments of the 64-bit ELF file at
// `path`; 0 for anything else (a script, a file that cannot be read).
std::uint64_t static_memory_bytes(const std::string &path);
