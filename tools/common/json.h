// Text for the JSON documents the tools write.
#pragma once

#include <string>

// `text` as a quoted JSON string. A JSON string must be UTF-8: a byte that is not part of a
// well-formed sequence (a file name may hold any) stands as the code point of its value, so the
// document stays valid and the byte can still be told.
std::string json_string(const std::string &text);
