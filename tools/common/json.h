// JSON text for the documents the tools write, and a compact reader for the ones they read
// (the validator's --json report, tests.json). Both linear in the text.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// `text` as a quoted JSON string. A JSON string must be UTF-8: a byte that is not part of a
// well-formed sequence (a file name may hold any) stands as the code point of its value, so the
// document stays valid and the byte can still be told.
std::string json_string(const std::string &text);

// A document that cannot be read, or a value asked for as what it is not.
struct JsonError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One parsed JSON value. A number keeps its text, so that a 64-bit integer reads back exactly
// and is written again unchanged.
class JsonValue {
 public:
  enum class Kind { null, boolean, number, string, array, object };

  // The one value `text` holds, with nothing but white space around it; JsonError otherwise,
  // naming the byte offset where reading stopped.
  static JsonValue parse(const std::string &text);

  Kind kind() const { return held; }
  bool is_null() const { return held == Kind::null; }
  // Each accessor throws JsonError when the value is of another kind.
  bool boolean() const;
  double number() const;
  std::int64_t integer() const;  // a number written as a whole number within 64 bits
  const std::string &string() const;
  const std::vector<JsonValue> &array() const;
  const std::vector<std::pair<std::string, JsonValue>> &members() const;
  // The member named `key`; nullptr when there is none or this is not an object.
  const JsonValue *find(const std::string &key) const;
  // The same, throwing JsonError when there is none.
  const JsonValue &operator[](const std::string &key) const;

  // The value as compact JSON text.
  std::string text() const;

 private:
  friend class JsonParser;
  Kind held = Kind::null;
  bool truth = false;
  std::string scalar;  // a string's contents, or a number's text
  std::vector<JsonValue> items;
  std::vector<std::pair<std::string, JsonValue>> fields;
};
