// Shell-like word splitting without a shell; one pass over the text.
#include "tools/common/words.h"

#include <cstring>
#include <stdexcept>

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

[[noreturn]] void refuse(const char *what, std::size_t at) {
  throw std::invalid_argument(std::string(what) + " at character " + std::to_string(at + 1) +
                              " is never closed");
}

}  // namespace

std::vector<std::string> split_words(const std::string &text) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;  // a word has begun, even an empty one such as ''
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (blank(c)) {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
      continue;
    }
    in_word = true;
    if (c == '\\') {
      if (i + 1 == text.size()) throw std::invalid_argument("the command ends in a lone backslash");
      if (text[++i] != '\n') word += text[i];
    } else if (c == '\'') {
      const std::size_t close = text.find('\'', i + 1);
      if (close == std::string::npos) refuse("the single quote", i);
      word.append(text, i + 1, close - i - 1);
      i = close;
    } else if (c == '"') {
      const std::size_t open = i;
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        const bool escape = text[i] == '\\' && i + 1 < text.size() && text[i + 1] != '\0' &&
                            std::strchr("\"\\$`\n", text[i + 1]);
        if (escape) ++i;
        if (!escape || text[i] != '\n') word += text[i];
      }
      if (i == text.size()) refuse("the double quote", open);
    } else {
      word += c;
    }
  }
  if (in_word) words.push_back(word);
  return words;
}
