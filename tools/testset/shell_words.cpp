// The shell's quoting rules, the few a plan line and a printed command need.
#include "tools/testset/shell_words.h"

#include <cstring>

namespace {

// Turns a line into words in one pass over its characters, and a word back into text that splits
// into the same word. Quoted and bare pieces that touch are gathered into one word, which ends at
// a blank or at the end of the line. Whatever a shell would expand or act on is refused, not
// passed through.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool plain(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::strchr("-_=+/.,:@%^", c) != nullptr;
}

}  // namespace

// `error` is written only on refusal, so a caller should pass it empty: a blank line also gives no
// words.
std::vector<std::string> shell_words(const std::string &line, std::string &error) {
  std::vector<std::string> words;
  std::string word;
  // Kept apart from `word` being empty, so that '' yields an empty word.
  bool in_word = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (blank(c)) {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
      continue;
    }
    // Inside a word, as in a#b, the character is kept.
    if (c == '#' && !in_word) break;
    in_word = true;
    if (c == '\'') {
      const std::size_t end = line.find('\'', i + 1);
      if (end == std::string::npos) {
        error = "a single quote that does not end";
        return {};
      }
      word.append(line, i + 1, end - i - 1);
      i = end;
    } else if (c == '"') {
      for (++i; i < line.size() && line[i] != '"'; ++i) {
        // Before any other character the backslash itself stays in the word.
        if (line[i] == '\\' && i + 1 < line.size() && std::strchr("\\\"$`", line[i + 1]))
          ++i;
        else if (line[i] == '$' || line[i] == '`') {
          error =
              std::string("'") + line[i] + "' inside double quotes would be expanded by a shell";
          return {};
        }
        word += line[i];
      }
      if (i >= line.size()) {
        error = "a double quote that does not end";
        return {};
      }
    } else if (c == '\\') {
      if (i + 1 == line.size()) {
        error = "a backslash at the end of the line";
        return {};
      }
      word += line[++i];
    } else if (std::strchr("$`|&;<>()*?[", c) != nullptr) {
      error = std::string("'") + c + "' would mean something to a shell: quote it";
      return {};
    } else {
      word += c;
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

std::string shell_quote(const std::string &word) {
  // An empty word needs quotes, or it would vanish.
  bool simple = !word.empty();
  for (const char c : word) simple = simple && plain(c);
  if (simple) return word;
  std::string quoted = "'";
  // Closes the quotes, adds an escaped one and reopens them: it's becomes 'it'\''s'.
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}
