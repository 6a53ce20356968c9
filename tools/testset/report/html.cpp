// Escaping goes through printable_text() first: a control character or a stray byte in a test's
// source would otherwise reach the page raw.
#include "tools/testset/report/html.h"

#include <cstdio>

#include "io/fail.h"

std::string escape_html(const std::string &text) {
  std::string escaped;
  for (const char c : printable_text(text)) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string seconds_text(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", seconds);
  return text;
}
