// Whitespace is that of C's isspace in the "C" locale; a token is all that lies between.
#include "tools/check/answer.h"

#include "tools/common/decimal.h"

const char *const answer_numbers[2] = {"the total", "the final maximum"};

namespace {

bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Takes the whitespace ahead, then the token after it into `token` (empty at the end).
void next_token(InputBytes &bytes, Token &token) {
  while (is_space(bytes.peek())) bytes.skip();
  token.clear();
  for (int c = bytes.peek(); c != InputBytes::end_of_input && !is_space(c) && !token.capped();
       c = bytes.peek()) {
    token.add(static_cast<char>(c));
    bytes.skip();
  }
}

std::string quoted(const Token &token) { return "'" + token.shown() + "'"; }

}  // namespace

Answer read_answer(InputBytes &bytes) {
  Answer answer;
  std::int64_t *const numbers[2] = {&answer.total, &answer.maximum};
  Token token;
  for (int i = 0; i < 2; ++i) {
    next_token(bytes, token);
    if (token.empty()) {
      answer.fault = std::string(answer_numbers[i]) + " is missing";
      return answer;
    }
    const Decimal decimal = token.judge();
    if (decimal.fault != DecimalFault::none) {
      answer.fault =
          std::string(answer_numbers[i]) + " " + quoted(token) + " " + fault_text(decimal.fault);
      return answer;
    }
    *numbers[i] = decimal.value;
  }
  next_token(bytes, token);
  if (!token.empty()) answer.fault = quoted(token) + " follows the final maximum, and nothing may";
  return answer;
}
