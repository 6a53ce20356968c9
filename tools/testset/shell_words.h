// Splitting a line into words as a POSIX shell does, without expanding anything, and quoting a
// word so that a shell reads it back unchanged; linear in the text.
#pragma once

#include <string>
#include <vector>

// The words of `line`: blanks separate them, '...' is literal, "..." is literal but for
// backslash before \ " $ `, and a backslash outside quotes keeps the next character. An
// unquoted '#' at the start of a word begins a comment. A quote that does not end, or a
// character a shell would act on ($ ` | & ; < > ( ) * ? [) unquoted, is refused: the message
// goes into `error` and the result is empty.
std::vector<std::string> shell_words(const std::string &line, std::string &error);

// `word` as one shell word: unchanged when it holds only characters no shell acts on, else in
// single quotes.
std::string shell_quote(const std::string &word);
