// An ELF program's writable segments, from its headers; a few reads of the file.
#include "tools/runner/static_memory.h"

#include <elf.h>

#include <cstring>
#include <fstream>

// Adds up p_memsz over the PT_LOAD entries that carry the write flag. A failed check or a short
// read gives 0, even when earlier segments were already added.
std::uint64_t static_memory_bytes(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  Elf64_Ehdr header;
  if (!file.read(reinterpret_cast<char *>(&header), sizeof header) ||
      std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
      header.e_phentsize != sizeof(Elf64_Phdr))
    return 0;
  std::uint64_t total = 0;
  for (int k = 0; k < header.e_phnum; ++k) {
    Elf64_Phdr segment;
    file.seekg(static_cast<std::streamoff>(header.e_phoff + k * sizeof segment));
    if (!file.read(reinterpret_cast<char *>(&segment), sizeof segment)) return 0;
    // p_memsz rather than p_filesz, so that zero-filled arrays, which take no room in the file,
    // count too.
    if (segment.p_type == PT_LOAD && (segment.p_flags & PF_W) != 0) total += segment.p_memsz;
  }
  return total;
}
