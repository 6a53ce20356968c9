// Shell-like word splitting without a shell; one pass over the text.
#include "tools/common/words.h"

#include <cstring>
#include <stdexcept>

namespace {

// Splits a text into words by shell-like quoting rules, and quotes a word for the opposite
// direction. split_words() makes one left-to-right scan, collecting characters in a pending word
// that an unquoted blank or the end of the text completes. Bad quoting, and shell syntax when
// expansions are refused, ends the scan with std::invalid_argument, so no partial list is
// returned.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool plain(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::strchr("-_=+/.,:@%^", c) != nullptr;
}

[[noreturn]] void refuse(const std::string &what) { throw std::invalid_argument(what); }

[[noreturn]] void never_closed(const char *quote, std::size_t at) {
  refuse(std::string(quote) + " at character " + std::to_string(at + 1) + " is never closed");
}

}  // namespace

std::vector<std::string> split_words(const std::string &text, Expansions expansions) {
  const bool refusing = expansions == Expansions::refused;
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
    // Only at the start of a word: a#b stays one word.
    if (c == '#' && !in_word) break;
    in_word = true;
    if (c == '\\') {
      if (i + 1 == text.size()) refuse("the text ends in a lone backslash");
      // A backslash before a newline joins the lines, dropping both characters.
      if (text[++i] != '\n') word += text[i];
    } else if (c == '\'') {
      const std::size_t close = text.find('\'', i + 1);
      if (close == std::string::npos) never_closed("the single quote", i);
      // Appended to the pending word, so a'b c'd gives the single word ab cd.
      word.append(text, i + 1, close - i - 1);
      i = close;
    } else if (c == '"') {
      const std::size_t open = i;
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        // strchr also finds the terminating null, hence the separate test for it. Before other
        // characters the backslash is an ordinary one and is kept.
        const bool escape = text[i] == '\\' && i + 1 < text.size() && text[i + 1] != '\0' &&
                            std::strchr("\"\\$`\n", text[i + 1]);
        if (escape) {
          ++i;
        } else if (refusing && (text[i] == '$' || text[i] == '`')) {
          refuse(std::string("'") + text[i] +
                 "' inside double quotes would be expanded by a shell");
        }
        if (!escape || text[i] != '\n') word += text[i];
      }
      if (i == text.size()) never_closed("the double quote", open);
    } else if (refusing && std::strchr("$`|&;<>()*?[", c) != nullptr) {
      refuse(std::string("'") + c + "' would mean something to a shell: quote it");
    } else {
      word += c;
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

// A quote inside the word closes the quoting, adds an escaped quote and reopens it: it's becomes
// 'it'\''s'. An empty word becomes '', as it would otherwise vanish when split.
std::string shell_quote(const std::string &word) {
  bool simple = !word.empty();
  for (const char c : word) simple = simple && plain(c);
  if (simple) return word;
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}
