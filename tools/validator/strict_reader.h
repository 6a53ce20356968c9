// A cursor that takes an instance's bytes only in the canonical form: each number in canonical
// decimal, followed by the one separator the layout puts there. Linear in the input; the line
// count moves only at the line ends the layout asks for, so the fast path counts nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What is being read, for messages: "edge 3 of 5: weight ...".
struct Item {
  const char *kind;           // "header", "vertex", "edge" or "operation"
  std::int64_t index, count;  // which one of how many; unused for the header
  const char *field;          // "n", "value", "first endpoint", "weight", "amount", ...
};

// Refuses the input: "<input>: line L, column C: <message>", exit status 1.
[[noreturn]] void fail_at(std::int64_t line, std::int64_t column, const std::string &message);

class StrictReader {
 public:
  // `text` must stay in place while it is read.
  explicit StrictReader(const std::string &text);

  // Reads one number of `item`: an optional '-' and digits, no leading zero, no "-0", within
  // signed 64 bits; then exactly `separator` (' ' or '\n'). Anything else is refused at the
  // first character that breaks the form.
  std::int64_t number(const Item &item, char separator);

  // Refuses anything after the last line end.
  void finish() const;

  // Refuses the number last read, at its first character: "<item>: <field> <text> <what>".
  [[noreturn]] void refuse_number(const Item &item, const std::string &what) const;

  std::size_t bytes_left() const { return static_cast<std::size_t>(end - cur); }

 private:
  [[noreturn]] void refuse_at(const char *where, const std::string &message) const;
  // "the end of the input", "a space", "'x'", "byte 0xff", ... for the byte at `where`.
  std::string found(const char *where) const;

  const char *cur, *end;
  const char *line_start;
  std::int64_t line = 1;
  // The number last read, for refuse_number.
  const char *number_start = nullptr, *number_end = nullptr;
  std::int64_t number_line = 0, number_column = 0;
};
