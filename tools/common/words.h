// Words as a POSIX shell splits them, with no shell and no expansion, and a word quoted so that
// a shell reads it back unchanged: a command given as one string, a line of a test plan, a
// printed command. Linear in the text.
#pragma once

#include <string>
#include <vector>

// What a character a shell would act on means to the split.
enum class Expansions {
  literal,  // kept as it stands: "$HOME" and * are words like any other
  refused,  // refused unquoted ($ ` | & ; < > ( ) * ? [), and $ or ` inside double quotes
};

// The words of `text`: blanks separate them; 'single quotes' keep everything literally; "double
// quotes" keep everything but \" \\ \$ \` (and a backslash-newline, which vanishes); outside
// quotes a backslash keeps the next character; an unquoted '#' at the start of a word begins a
// comment. Throws std::invalid_argument, its what() saying what and where, for a quote never
// closed, a final lone backslash, or an expansion `expansions` refuses.
std::vector<std::string> split_words(const std::string &text,
                                     Expansions expansions = Expansions::literal);

// `word` as one shell word: unchanged when it holds only characters no shell acts on, else in
// single quotes.
std::string shell_quote(const std::string &word);
