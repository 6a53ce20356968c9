// What a report line says of a program's standard error: one line, printable, bounded. Linear
// in the text.
#pragma once

#include <string>

constexpr std::size_t kept_line_bytes = 160;

// The first line that is not empty and, when there are more, the last one too (a Python
// traceback's last line says what went wrong), joined by " ... ". Control characters are
// escaped ("\x1b"), bytes that are no UTF-8 written as "\xff", and each line cut, at a
// character's end, after `kept_line_bytes` bytes, "..." marking the cut.
std::string error_summary(const std::string &errors);
