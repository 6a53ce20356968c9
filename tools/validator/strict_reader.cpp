// The canonical number and separator rules, and their messages; one pass, no allocation until a
// refusal.
#include "tools/validator/strict_reader.h"

#include <cinttypes>
#include <cstdio>

#include "io/fail.h"
#include "io/number_io.h"

namespace {

std::string prefix(const Item &item) {
  if (item.index == 0) return "";
  char text[64];
  std::snprintf(text, sizeof text, "%s %" PRId64 " of %" PRId64 ": ", item.kind, item.index,
                item.count);
  return text;
}

// The header's fields are names ("n"), the others are described ("the weight").
std::string field_phrase(const Item &item) {
  return item.index == 0 ? item.field : std::string("the ") + item.field;
}

const char *separator_name(char separator) { return separator == ' ' ? "a space" : "a line end"; }

}  // namespace

void fail_at(std::int64_t line, std::int64_t column, const std::string &message) {
  fail_input("line %" PRId64 ", column %" PRId64 ": %s", line, column, message.c_str());
}

StrictReader::StrictReader(const std::string &text)
    : cur(text.data()), end(text.data() + text.size()), line_start(text.data()) {}

std::int64_t StrictReader::number(const Item &item, char separator) {
  // The string's terminating '\0' stops every scan below at the end of the input.
  const char *p = cur;
  const bool negative = *p == '-';
  if (negative) ++p;
  if (!is_digit(*p)) {
    if (negative)
      refuse_at(p, prefix(item) + "expected a digit after '-' in " + field_phrase(item) +
                       ", found " + found(p));
    refuse_at(p, prefix(item) + "expected " + field_phrase(item) + ", found " + found(p));
  }
  number_start = cur;
  number_line = line;
  number_column = cur - line_start + 1;
  const char *digits = p;
  std::uint64_t magnitude = 0;
  // 19 digits always fit in 64 unsigned bits; a 20th means the number is out of range.
  for (; is_digit(*p) && p - digits < 19; ++p)
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(*p - '0');
  bool too_long = is_digit(*p);
  while (is_digit(*p)) ++p;
  number_end = p;
  if (*digits == '0' && p - digits > 1) refuse_number(item, "has a leading zero");
  if (negative && magnitude == 0) refuse_number(item, "is not canonical: zero is written 0");
  const std::uint64_t limit = (std::uint64_t{1} << 63) - (negative ? 0 : 1);
  if (too_long || magnitude > limit)
    refuse_number(item,
                  "is outside the signed 64-bit range -9223372036854775808 to "
                  "9223372036854775807");
  if (*p != separator)
    refuse_at(p, prefix(item) + "expected " + separator_name(separator) + " after " +
                     field_phrase(item) + ", found " + found(p));
  cur = p + 1;
  if (separator == '\n') {
    ++line;
    line_start = cur;
  }
  // Negated in unsigned arithmetic, so that -2^63 needs no signed overflow.
  return static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
}

void StrictReader::finish() const {
  if (cur != end) refuse_at(cur, "expected the end of the input, found " + found(cur));
}

void StrictReader::refuse_number(const Item &item, const std::string &what) const {
  // A number of thousands of digits is shown by its start.
  constexpr std::ptrdiff_t shown = 40;
  std::string text(number_start,
                   number_end - number_start > shown ? shown : number_end - number_start);
  if (number_end - number_start > shown)
    text += "... (" + std::to_string(number_end - number_start) + " characters)";
  fail_at(number_line, number_column,
          prefix(item) + item.field + (item.index == 0 ? " = " : " ") + text + " " + what);
}

void StrictReader::refuse_at(const char *where, const std::string &message) const {
  fail_at(line, where - line_start + 1, message);
}

std::string StrictReader::found(const char *where) const {
  if (where == end) return "the end of the input";
  const unsigned char c = static_cast<unsigned char>(*where);
  switch (c) {
    case ' ':
      return "a space";
    case '\n':
      return "a line end";
    case '\r':
      return "a carriage return (lines end with \\n alone)";
    case '\t':
      return "a tab";
  }
  char text[16];
  if (c > ' ' && c < 0x7f)
    std::snprintf(text, sizeof text, "'%c'", c);
  else
    std::snprintf(text, sizeof text, "byte 0x%02x", c);
  return text;
}
