// Byte strings (file names, messages) in and out of nlohmann/json, and the library's complaints as
// one JsonError; linear in the text.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

// Members keep the order they came in, so that a summary is written again as the validator gave it.
using Json = nlohmann::ordered_json;

// A document that cannot be read, or a value asked for as what it is not.
struct JsonError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A JSON string must be UTF-8; a file name may hold any byte. A byte that is no part of a
// well-formed sequence is written as the escape of the code point of its value ("\xff" as
// "\u00ff"), so that the document stays valid and the byte can still be told; such an escape reads
// back as the byte, while a literal "é" stays "é". Inside a Json the byte is carried as a code
// point of U+10FC80..U+10FCFF (private use), so one of those in a name reads back as a byte.

// `bytes` as a quoted JSON string.
std::string json_string(const std::string &bytes);
// `value` as compact JSON text, its strings as json_string writes them; its strings are UTF-8, as
// parse_json and json_string make them.
std::string json_text(const Json &value);

// The one value `text` holds, at most 64 levels deep, with nothing but white space around it;
// JsonError otherwise, saying where reading stopped.
Json parse_json(const std::string &text);

// A string's bytes, as json_string was given them.
std::string json_bytes(const Json &value);
// A number written as a whole number within 64 bits.
std::int64_t json_integer(const Json &value);
// The value when it is an array (nlohmann/json would walk a single value as one of one).
const Json &json_array(const Json &value);

// What `read` makes of a parsed document, the library's complaint at a missing member or a value
// of another kind coming out as a JsonError without the library's prefix.
[[noreturn]] void rethrow_json_error(const nlohmann::json::exception &error);
template <class Read>
auto reading_json(Read &&read) -> decltype(read()) {
  try {
    return read();
  } catch (const nlohmann::json::exception &error) {
    rethrow_json_error(error);
  }
}
