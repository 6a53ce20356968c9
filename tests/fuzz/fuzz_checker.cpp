// libFuzzer target for the checker's reading of a contestant's answer: any bytes get a verdict,
// never a refusal, and what it says of them is one line of UTF-8 whatever they hold, which
// printable_text leaves as it is. Constant memory per answer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "io/fail.h"
#include "tools/check/answer.h"
#include "tools/common/input_bytes.h"

namespace {

void expect_kept(const std::string &text, const char *what) {
  if (printable_text(text) == text) return;
  std::fprintf(stderr, "%s is not printable UTF-8: %s\n", what, printable_text(text).c_str());
  std::abort();
}

// UTF-8 text cut anywhere and then to whole characters is still UTF-8, short of at most a
// character's first three bytes.
void expect_whole_characters(const std::string &text) {
  if (printable_text(text) != printable(text)) return;  // not UTF-8 to begin with
  for (std::size_t size = 0; size <= text.size(); ++size) {
    const std::string cut = text.substr(0, size);
    const std::size_t kept = whole_characters(cut);
    if (size - kept <= 3 && printable_text(cut.substr(0, kept)) == printable(cut.substr(0, kept)))
      continue;
    std::fprintf(stderr, "a cut at %zu bytes keeps %zu: %s\n", size, kept,
                 printable_text(cut).c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  try {
    InputBytes bytes(text);
    expect_kept(read_answer(bytes).fault, "the fault");
  } catch (const Refusal &refusal) {
    std::fprintf(stderr, "a contestant's bytes were refused: %s\n", refusal.what());
    std::abort();
  }
  expect_kept(printable_text(text), "printable_text's own result");
  expect_whole_characters(text);
  return 0;
}
