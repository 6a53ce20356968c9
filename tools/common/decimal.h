// The strict form of a number in the tools' inputs and answers: an optional '-' and decimal
// digits, no leading zero, no "-0", within signed 64 bits. Judging a token is linear in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class DecimalFault { none, not_decimal, leading_zero, negative_zero, out_of_range };

struct Decimal {
  DecimalFault fault;
  std::int64_t value;  // meaningful when fault is none
};

// The characters of one token as they arrive: the first `kept` of them and how many there were,
// up to a cap, so that an endless token costs nothing and still gets its verdict.
class Token {
 public:
  static constexpr std::size_t kept = 40;  // more than any number in the form takes
  static constexpr std::size_t counted = std::size_t{1} << 20;

  void clear() { length = 0; }
  void add(char c) {
    if (length < kept) text[length] = c;
    ++length;
  }
  // Past the cap the token is surely broken, and reading more of it tells nothing new.
  bool capped() const { return length >= counted; }
  bool empty() const { return length == 0; }

  // The verdict on the whole token; its first `kept` characters decide it, as a longer token
  // is never a number in the form.
  Decimal judge() const;
  // The token for a message: itself, or its start and its length when it is long; a control
  // character or a byte that is no part of a UTF-8 character is escaped ("\x1b", "\x00"), and
  // the start never ends inside a character.
  std::string shown() const;

 private:
  char text[kept];
  std::size_t length = 0;
};

// What is wrong with a token of that fault, as the end of a sentence about it.
const char *fault_text(DecimalFault fault);
