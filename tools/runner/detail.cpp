// Summing up a program's standard error in a line; linear in the text.
#include "tools/runner/detail.h"

#include <cstdio>
#include <vector>

#include "io/fail.h"

namespace {

// The length of the UTF-8 character that starts at `at`, or 0 when the bytes there are none.
std::size_t character_length(const std::string &text, std::size_t at) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  std::size_t length;
  // Just the second byte's range depends on the lead byte; later ones span 0x80 to 0xbf.
  unsigned char lowest_second = 0x80, highest_second = 0xbf;
  if (lead < 0x80) return 1;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) lowest_second = 0xa0;   // no overlong form
    if (lead == 0xed) highest_second = 0x9f;  // no surrogate
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) lowest_second = 0x90;
    if (lead == 0xf4) highest_second = 0x8f;  // nothing past U+10FFFF
  } else {
    // A continuation byte, 0xc0 or 0xc1 (they could only begin overlong forms), or a lead above
    // 0xf4.
    return 0;
  }
  // A character broken off by the end of the text is none; its bytes are then escaped one by one.
  if (at + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char next = static_cast<unsigned char>(text[at + k]);
    const unsigned char low = k == 1 ? lowest_second : 0x80, high = k == 1 ? highest_second : 0xbf;
    if (next < low || next > high) return 0;
  }
  return length;
}

// Builds the line from whole pieces, each a character made printable or one stray byte as a
// four-byte escape, so that a cut never splits either.
std::string shown_line(const std::string &line) {
  std::string shown;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t length = character_length(line, at);
    std::string piece;
    if (length == 0) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(line[at]));
      piece = escaped;
    } else {
      piece = printable(line.substr(at, length));
    }
    // The limit is tested before the piece is added: with 158 bytes shown, a three-byte character
    // is left out and "..." follows. A line of exactly 160 bytes stays whole, and a cut one can
    // reach 163.
    if (shown.size() + piece.size() > kept_line_bytes) return shown + "...";
    shown += piece;
    at += length == 0 ? 1 : length;
  }
  return shown;
}

}  // namespace

// Splits the text at newlines, strips trailing blanks and carriage returns, and keeps the lines
// with something left. Text with none gives an empty summary, which callers use to leave out the
// detail.
std::string error_summary(const std::string &errors) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < errors.size();) {
    std::size_t end = errors.find('\n', start);
    if (end == std::string::npos) end = errors.size();
    std::string line = errors.substr(start, end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.pop_back();
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  if (lines.empty()) return "";
  std::string summary = shown_line(lines.front());
  if (lines.size() > 1) summary += " ... " + shown_line(lines.back());
  return summary;
}
