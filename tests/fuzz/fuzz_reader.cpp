// libFuzzer target for the number reader: any bytes, read to the end from memory, and again from
// a socket in pieces with a rewind, must give the numbers a plain decoding of the same bytes
// finds, and then nothing more. Linear in the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "io/number_io.h"
#include "tests/support.h"

namespace {

// Each maximal run of digits is one number, modulo 2^64. It is negative when a '-' stands
// between its first digit and the character that ended the previous run (taken with that run).
std::vector<std::int64_t> decode(const std::string &text) {
  static const char digits[] = "0123456789";
  std::vector<std::int64_t> numbers;
  std::size_t gap = 0;  // start of the text after the previous number and its end character
  for (std::size_t first; (first = text.find_first_of(digits, gap)) != std::string::npos;) {
    const bool negative = text.find('-', gap) < first;
    const std::size_t end = std::min(text.find_first_not_of(digits, first), text.size());
    std::uint64_t value = 0;
    for (std::size_t i = first; i < end; ++i)
      value = value * 10 + static_cast<unsigned>(text[i] - '0');
    numbers.push_back(static_cast<std::int64_t>(negative ? 0 - value : value));
    gap = end + 1;
  }
  return numbers;
}

// Reads to the end; aborts unless that gives `expected`, and then nothing more.
void expect_numbers(const std::vector<std::int64_t> &expected, const char *how) {
  std::vector<std::int64_t> got;
  std::int64_t x = 0;
  while (got.size() <= expected.size() && read(x)) got.push_back(x);
  // An exhausted reader stays exhausted and leaves its target alone.
  x = 12345;
  const bool exhausted = !read(x) && x == 12345;
  if (got == expected && exhausted) return;
  std::fprintf(stderr, "%s: reader gave %zu numbers, the decoding %zu%s\n", how, got.size(),
               expected.size(), exhausted ? "" : "; the reader went on after its end");
  for (std::size_t i = 0; i < got.size() && i < expected.size(); ++i)
    if (got[i] != expected[i]) {
      std::fprintf(stderr, "number %zu: reader %lld, decoding %lld\n", i,
                   static_cast<long long>(got[i]), static_cast<long long>(expected[i]));
      break;
    }
  std::abort();
}

}  // namespace

// The first byte picks the size of the pieces, so that every size meets every input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  const std::vector<std::int64_t> expected = decode(text);
  feed(text);
  expect_numbers(expected, "from memory");
  if (size == 0) return 0;
  FeedInPieces pieces(text, 1 + data[0] % 16);
  // Marked at the start and read through, then read again from what was kept.
  if (!input.mark()) std::abort();
  expect_numbers(expected, "in pieces");
  input.rewind();
  expect_numbers(expected, "in pieces again");
  return 0;
}
