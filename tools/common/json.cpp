// JSON text the tools write and the reader for what they read; linear in the text, recursive
// in the nesting depth (at most 64 levels).
#include "tools/common/json.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// The length of the well-formed UTF-8 sequence at text[i], or 0 when none starts there.
std::size_t utf8_length(const std::string &text, std::size_t i) {
  // Bytes are compared as unsigned, since a plain char may be negative from 0x80 up.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xbf;  // the range of the second byte
  if (lead >= 0xc2 && lead <= 0xdf) length = 2;
  if (lead >= 0xe0 && lead <= 0xef) length = 3;
  if (lead >= 0xf0 && lead <= 0xf4) length = 4;
  if (lead == 0xe0) low = 0xa0;   // no overlong forms
  if (lead == 0xed) high = 0x9f;  // no surrogates
  if (lead == 0xf0) low = 0x90;
  if (lead == 0xf4) high = 0x8f;  // nothing past U+10FFFF
  // The length is tested first, so a sequence cut off by the end of the text is never read past.
  // Leads 0x80 to 0xc1 and 0xf5 up leave length at 0. For e2 82 ac the lead gives 3, 82 is in the
  // second byte's range and ac passes the loop.
  if (length == 0 || i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = i + 2; k < i + length; ++k)
    if (byte(k) < 0x80 || byte(k) > 0xbf) return 0;
  return length;
}

}  // namespace

std::string json_string(const std::string &text) {
  std::string quoted = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(c);
    } else if (c < 0x20 || (c >= 0x80 && utf8_length(text, i) == 0)) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      quoted += escaped;
    } else if (c >= 0x80) {
      const std::size_t length = utf8_length(text, i);
      quoted.append(text, i, length);
      // The loop's own ++i steps over the last byte of the sequence.
      i += length - 1;
    } else {
      quoted += static_cast<char>(c);
    }
  }
  return quoted + "\"";
}

// Recursive descent over the text; every failure names the offset where it stopped.
class JsonParser {
 public:
  // Only a reference is kept, so the source must outlive the parser.
  explicit JsonParser(const std::string &source) : text(source) {}

  JsonValue whole() {
    JsonValue value = next(0);
    skip_space();
    // Catches what a value leaves unread: in "01" the number ends after the 0, and the 1 is
    // refused here.
    if (at < text.size()) fail("expected the end of the document");
    return value;
  }

 private:
  static constexpr int deepest = 64;
  const std::string &text;
  std::size_t at = 0;

  [[noreturn]] void fail(const std::string &what) const {
    throw JsonError("at byte " + std::to_string(at) + ": " + what);
  }

  void skip_space() {
    while (at < text.size() &&
           (text[at] == ' ' || text[at] == '\n' || text[at] == '\t' || text[at] == '\r'))
      ++at;
  }

  bool take(char c) {
    // The space is skipped even when the character does not follow, so a failure names the offset
    // of the first byte that did not fit.
    skip_space();
    if (at < text.size() && text[at] == c) {
      ++at;
      return true;
    }
    return false;
  }

  void expect(char c) {
    if (!take(c)) fail(std::string("expected '") + c + "'");
  }

  bool take_word(const char *word) {
    const std::size_t length = std::char_traits<char>::length(word);
    // compare throws when `at` is past the end; next() has already made sure that a byte is left.
    if (text.compare(at, length, word) != 0) return false;
    at += length;
    return true;
  }

  JsonValue next(int depth) {
    // The outermost value has depth 0 and each object or array adds one. The test comes before
    // anything is read, so hostile nesting ends in a JsonError and not in an exhausted stack.
    if (depth > deepest) fail("nested too deeply");
    skip_space();
    if (at >= text.size()) fail("expected a value, found the end");
    JsonValue value;
    const char c = text[at];
    if (c == '{') {
      ++at;
      value.held = JsonValue::Kind::object;
      // An empty object is accepted only here. After a comma the loop insists on another name, so
      // {"a":1,} is refused.
      if (take('}')) return value;
      do {
        // The quote is looked at but not taken, because quoted() steps over it itself.
        skip_space();
        if (at >= text.size() || text[at] != '"') fail("expected a member name");
        std::string key = quoted();
        expect(':');
        // Members keep their order in the text, and a repeated name is stored again rather than
        // replaced.
        value.fields.emplace_back(std::move(key), next(depth + 1));
      } while (take(','));
      expect('}');
    } else if (c == '[') {
      ++at;
      value.held = JsonValue::Kind::array;
      if (take(']')) return value;
      do value.items.push_back(next(depth + 1));
      while (take(','));
      expect(']');
    } else if (c == '"') {
      value.held = JsonValue::Kind::string;
      value.scalar = quoted();
    } else if (take_word("true")) {
      value.held = JsonValue::Kind::boolean;
      value.truth = true;
    } else if (take_word("false")) {
      value.held = JsonValue::Kind::boolean;
    } else if (take_word("null")) {
    } else {
      // Whatever starts no other value is tried as a number, so a stray letter, or the ] in [1,],
      // fails with "expected a digit".
      value.held = JsonValue::Kind::number;
      value.scalar = number();
    }
    return value;
  }

  // JSON's number grammar: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
  std::string number() {
    const std::size_t start = at;
    auto digits = [&] {
      const std::size_t first = at;
      while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
      if (at == first) fail("expected a digit");
    };
    if (at < text.size() && text[at] == '-') ++at;
    if (at < text.size() && text[at] == '0')
      ++at;
    else
      digits();
    if (at < text.size() && text[at] == '.') {
      ++at;
      digits();
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
      ++at;
      if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
      digits();
    }
    // The number is kept as written and converted only when asked for, so no digits are lost and
    // text() gives back the same spelling.
    return text.substr(start, at - start);
  }

  unsigned hex4() {
    if (at + 4 > text.size()) fail("expected four hex digits");
    unsigned code = 0;
    for (int i = 0; i < 4; ++i, ++at) {
      const char c = text[at];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      // `at` still points at the offending character, so the message names its exact offset.
      if (digit < 0) fail("expected a hex digit");
      code = code * 16 + static_cast<unsigned>(digit);
    }
    return code;
  }

  static void append_utf8(std::string &out, unsigned code) {
    // The ranges take one to four bytes, with six bits in each byte after the lead. 0x20ac becomes
    // e2 82 ac, and 0x1f600 becomes f0 9f 98 80.
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xc0 | code >> 6);
      out += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xe0 | code >> 12);
      out += static_cast<char>(0x80 | (code >> 6 & 0x3f));
      out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
      out += static_cast<char>(0xf0 | code >> 18);
      out += static_cast<char>(0x80 | (code >> 12 & 0x3f));
      out += static_cast<char>(0x80 | (code >> 6 & 0x3f));
      out += static_cast<char>(0x80 | (code & 0x3f));
    }
  }

  // A string's contents. An escaped code point below 0x100 that is no part of a pair comes back
  // as that one byte, as json_string writes a byte that is not UTF-8.
  std::string quoted() {
    ++at;  // the opening quote
    std::string out;
    for (;;) {
      if (at >= text.size()) fail("a string does not end");
      const char c = text[at++];
      if (c == '"') return out;
      if (static_cast<unsigned char>(c) < 0x20) fail("a control byte inside a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at >= text.size()) fail("a string does not end");
      const char escaped = text[at++];
      // The two strings run in parallel: the n in \n is at index 5 of the first, and index 5 of
      // the second is the newline. The count of 8 keeps the terminating zero out of the search.
      const char *plain = "\"\\/bfnrt", *meant = "\"\\/\b\f\n\r\t";
      const char *found = std::char_traits<char>::find(plain, 8, escaped);
      if (found != nullptr) {
        out += meant[found - plain];
      } else if (escaped == 'u') {
        unsigned code = hex4();
        if (code >= 0xd800 && code < 0xdc00 && text.compare(at, 2, "\\u") == 0) {
          at += 2;
          const unsigned low = hex4();
          if (low < 0xdc00 || low > 0xdfff) fail("a surrogate without its pair");
          code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
        }
        if (code < 0x100 && code >= 0x80)
          out += static_cast<char>(code);
        else
          append_utf8(out, code);
      } else {
        fail(std::string("unknown escape '\\") + escaped + "'");
      }
    }
  }
};

JsonValue JsonValue::parse(const std::string &text) { return JsonParser(text).whole(); }

namespace {

[[noreturn]] void wrong_kind(const char *wanted) {
  throw JsonError(std::string("expected ") + wanted);
}

}  // namespace

bool JsonValue::boolean() const {
  if (held != Kind::boolean) wrong_kind("true or false");
  return truth;
}

double JsonValue::number() const {
  if (held != Kind::number) wrong_kind("a number");
  return std::strtod(scalar.c_str(), nullptr);
}

std::int64_t JsonValue::integer() const {
  if (held != Kind::number) wrong_kind("a number");
  // strtoll sets errno on overflow but does not clear it on success, so an earlier error would
  // otherwise be taken for this one's.
  errno = 0;
  char *end = nullptr;
  const long long value = std::strtoll(scalar.c_str(), &end, 10);
  // Stopping before the end means a fraction or an exponent: 1.0 and 1e3 are refused here, though
  // number() reads both.
  if (errno != 0 || *end != '\0') wrong_kind("a whole number within 64 bits");
  return value;
}

const std::string &JsonValue::string() const {
  if (held != Kind::string) wrong_kind("a string");
  return scalar;
}

const std::vector<JsonValue> &JsonValue::array() const {
  if (held != Kind::array) wrong_kind("an array");
  return items;
}

const std::vector<std::pair<std::string, JsonValue>> &JsonValue::members() const {
  if (held != Kind::object) wrong_kind("an object");
  return fields;
}

const JsonValue *JsonValue::find(const std::string &key) const {
  // The first member of that name wins when it is repeated. A value that is no object has no
  // fields, so the answer is nullptr and not an error.
  for (const auto &member : fields)
    if (member.first == key) return &member.second;
  return nullptr;
}

const JsonValue &JsonValue::operator[](const std::string &key) const {
  // members() is called for its check of the kind: indexing something other than an object throws
  // "expected an object" before any search.
  const JsonValue *found = members().empty() ? nullptr : find(key);
  if (found == nullptr) throw JsonError("expected a member \"" + key + "\"");
  return *found;
}

std::string JsonValue::text() const {
  switch (held) {
    case Kind::null:
      return "null";
    case Kind::boolean:
      return truth ? "true" : "false";
    case Kind::number:
      return scalar;
    case Kind::string:
      return json_string(scalar);
    case Kind::array: {
      std::string out = "[";
      // A length above 1 means an item already follows the bracket, so the comma goes between
      // items and never first.
      for (const JsonValue &item : items) out += (out.size() > 1 ? "," : "") + item.text();
      return out + "]";
    }
    case Kind::object:
      break;
  }
  std::string out = "{";
  for (const auto &member : fields)
    out += (out.size() > 1 ? "," : "") + json_string(member.first) + ":" + member.second.text();
  return out + "}";
}
