// The separator rules and the messages of the form; the number rule itself is shared with the
// checker. One pass, no allocation until a refusal.
#include "tools/validator/strict_reader.h"

#include <cinttypes>
#include <cstdio>

#include "io/fail.h"
#include "io/number_io.h"

namespace {

std::string prefix(const Item &item) {
  if (item.index == 0) return "";
  // The longest text fits: "operation" and two 19-digit numbers come to 54 characters.
  char text[64];
  std::snprintf(text, sizeof text, "%s %" PRId64 " of %" PRId64 ": ", item.kind, item.index,
                item.count);
  return text;
}

// The header's fields are names ("n"), the others are described ("the weight").
std::string field_phrase(const Item &item) {
  return item.index == 0 ? item.field : std::string("the ") + item.field;
}

// Anything but a space is called a line end, so callers must keep to those two separators.
const char *separator_name(char separator) { return separator == ' ' ? "a space" : "a line end"; }

}  // namespace

// The message is passed through %s, so a percent sign in it is not read as a format.
void fail_at(std::int64_t line, std::int64_t column, const std::string &message) {
  fail_input("line %" PRId64 ", column %" PRId64 ": %s", line, column, message.c_str());
}

std::int64_t StrictReader::number(const Item &item) {
  // The position is saved before any byte is taken, so a later refuse_number still points at the
  // first character. At offset 12, on a line that starts at offset 10, the column is 3.
  number_line = line;
  number_column = bytes.offset() - line_start + 1;
  token.clear();
  int c = bytes.peek();
  const bool negative = c == '-';
  // The sign is consumed before the digit test, so the refusal points at the byte after it.
  if (negative) {
    token.add('-');
    bytes.skip();
    c = bytes.peek();
  }
  if (!is_digit(c)) {
    if (negative)
      refuse_here(prefix(item) + "expected a digit after '-' in " + field_phrase(item) +
                  ", found " + found());
    refuse_here(prefix(item) + "expected " + field_phrase(item) + ", found " + found());
  }
  // Stopping at the token's cap keeps an endless run of digits from being stored.
  for (; is_digit(c) && !token.capped(); c = bytes.peek()) {
    token.add(static_cast<char>(c));
    bytes.skip();
  }
  const Decimal decimal = token.judge();
  if (decimal.fault != DecimalFault::none) refuse_number(item, fault_text(decimal.fault));
  return decimal.value;
}

void StrictReader::separator(const Item &item, char separator) {
  // The byte is only peeked at, so the refusal names it and gives its own column.
  if (bytes.peek() != separator)
    refuse_here(prefix(item) + "expected " + separator_name(separator) + " after " +
                field_phrase(item) + ", found " + found());
  bytes.skip();
  if (separator == '\n') {
    ++line;
    // Taken after the skip, so it is the offset of the next line's first byte. Every later column
    // on that line depends on it.
    line_start = bytes.offset();
  }
}

void StrictReader::finish() {
  if (bytes.peek() != InputBytes::end_of_input)
    refuse_here("expected the end of the input, found " + found());
}

// Uses the saved position, not the cursor, which already stands past the number. A header field
// reads "n = 12 ...", any other "edge 3 of 5: weight 12 ...".
void StrictReader::refuse_number(const Item &item, const std::string &what) const {
  fail_at(number_line, number_column,
          prefix(item) + item.field + (item.index == 0 ? " = " : " ") + token.shown() + " " + what);
}

void StrictReader::refuse_here(const std::string &message) {
  fail_at(line, bytes.offset() - line_start + 1, message);
}

std::string StrictReader::found() {
  const int c = bytes.peek();
  switch (c) {
    case InputBytes::end_of_input:
      return "the end of the input";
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
  // Printable ASCII is quoted as it is. Control bytes, 0x7f and everything above are shown in hex,
  // so they cannot garble the message.
  if (c > ' ' && c < 0x7f)
    std::snprintf(text, sizeof text, "'%c'", c);
  else
    std::snprintf(text, sizeof text, "byte 0x%02x", c);
  return text;
}
