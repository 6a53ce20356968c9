// A command given as one string, split into its words as a POSIX shell would split it, with no
// shell to run it. Linear in the text.
#pragma once

#include <string>
#include <vector>

// The words of `text`: blanks separate them; 'single quotes' keep everything literally; "double
// quotes" keep everything but \" \\ \$ \` (and a backslash-newline, which vanishes); outside
// quotes a backslash keeps the next character. No expansion of any kind ($, *, ~) is done.
// Throws std::invalid_argument, its what() saying where, for a quote never closed or a final
// lone backslash.
std::vector<std::string> split_words(const std::string &text);
