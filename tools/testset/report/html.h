// Text made safe for an HTML page or an SVG drawing inside one: the five characters markup gives
// a meaning escaped. Linear in the text.
#pragma once

#include <string>

// `text` as element content or a quoted attribute's value; bytes that are not UTF-8 are kept as
// printable() shows them, so that a file name of any bytes cannot break the page's encoding.
std::string escape_html(const std::string &text);

// `seconds` with two decimals, as every time on the page is shown.
std::string seconds_text(double seconds);
