// A cursor that takes an instance's bytes only in the canonical form: each number in canonical
// decimal (tools/common/decimal.h), then the one separator the layout puts there. Linear in the
// input, judged byte by byte as it arrives; nothing is kept but the number being read.
#pragma once

#include <cstdint>
#include <string>

#include "tools/common/decimal.h"
#include "tools/common/input_bytes.h"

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
  explicit StrictReader(InputBytes &input_bytes) : bytes(input_bytes) {}

  // Reads one number of `item`: an optional '-' and digits in the canonical form, refused at
  // its first character when it breaks the form. The separator after it is left to
  // separator(), so that a number out of its range is refused before what follows it.
  std::int64_t number(const Item &item);
  // Takes exactly `separator` (' ' or '\n') after the number of `item` just read.
  void separator(const Item &item, char separator);

  // Refuses anything after the last line end.
  void finish();

  // Refuses the number last read, at its first character: "<item>: <field> <text> <what>".
  [[noreturn]] void refuse_number(const Item &item, const std::string &what) const;

 private:
  [[noreturn]] void refuse_here(const std::string &message);
  // "the end of the input", "a space", "'x'", "byte 0xff", ... for the next byte.
  std::string found();

  InputBytes &bytes;
  std::int64_t line = 1;
  std::int64_t line_start = 0;  // offset of the line's first byte
  // The number last read, for refuse_number.
  Token token;
  std::int64_t number_line = 0, number_column = 0;
};
