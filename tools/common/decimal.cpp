// The one rule both the validator and the checker read numbers by; no allocation until a message.
#include "tools/common/decimal.h"

#include <algorithm>

#include "io/fail.h"

Decimal Token::judge() const {
  const std::size_t size = std::min(length, kept);
  const bool negative = size > 0 && text[0] == '-';
  const std::size_t first = negative ? 1 : 0;
  if (size == first) return {DecimalFault::not_decimal, 0};
  for (std::size_t i = first; i < size; ++i)
    if (text[i] < '0' || text[i] > '9') return {DecimalFault::not_decimal, 0};
  if (text[first] == '0' && length > first + 1) return {DecimalFault::leading_zero, 0};
  if (negative && text[first] == '0') return {DecimalFault::negative_zero, 0};
  // 19 digits always fit in 64 unsigned bits; a 20th means the number is out of range.
  if (length - first > 19) return {DecimalFault::out_of_range, 0};
  std::uint64_t magnitude = 0;
  for (std::size_t i = first; i < size; ++i)
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(text[i] - '0');
  if (magnitude > (std::uint64_t{1} << 63) - (negative ? 0 : 1))
    return {DecimalFault::out_of_range, 0};
  // Negated in unsigned arithmetic, so that -2^63 needs no signed overflow.
  return {DecimalFault::none, static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude)};
}

std::string Token::shown() const {
  if (length <= kept) return printable_text(std::string(text, length));
  std::string start(text, kept);
  start.resize(whole_characters(start));
  return printable_text(start) + "... (" + (capped() ? "over " : "") + std::to_string(length) +
         " characters)";
}

const char *fault_text(DecimalFault fault) {
  switch (fault) {
    case DecimalFault::none:
      break;
    case DecimalFault::not_decimal:
      return "is not a decimal number";
    case DecimalFault::leading_zero:
      return "has a leading zero";
    case DecimalFault::negative_zero:
      return "is not canonical: zero is written 0";
    case DecimalFault::out_of_range:
      return "is outside the signed 64-bit range -9223372036854775808 to 9223372036854775807";
  }
  return "is a number";
}
