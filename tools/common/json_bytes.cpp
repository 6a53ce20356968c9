// The bytes that are no UTF-8 mapped to and from private code points around nlohmann/json's
// reader and writer; one pass over the text each way.
#include "tools/common/json_bytes.h"

#include <cstdio>

namespace {

constexpr int deepest = 64;

// The length of the well-formed UTF-8 sequence at text[i], or 0 when none starts there.
std::size_t utf8_length(const std::string &text, std::size_t i) {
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
  if (length == 0 || i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = i + 2; k < i + length; ++k)
    if (byte(k) < 0x80 || byte(k) > 0xbf) return 0;
  return length;
}

// The byte 0x80 + b stands as U+10FC80 + b, in UTF-8 F4 8F B2|B3 xx; a code point no name uses.
std::string marker(unsigned char byte) {
  return {'\xf4', '\x8f', static_cast<char>(byte < 0xc0 ? 0xb2 : 0xb3),
          static_cast<char>(0x80 | (byte & 0x3f))};
}

// The byte a marker stands for, when one starts at text[i].
int marked_byte(const std::string &text, std::size_t i) {
  if (text.compare(i, 2, "\xf4\x8f") != 0 || i + 4 > text.size()) return -1;
  const unsigned char third = static_cast<unsigned char>(text[i + 2]);
  if (third != 0xb2 && third != 0xb3) return -1;
  return 0x80 | (third & 1) << 6 | (static_cast<unsigned char>(text[i + 3]) & 0x3f);
}

// `text` with every marker as the byte it stands for.
std::string unmarked(const std::string &text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int byte = marked_byte(text, i);
    out += byte < 0 ? text[i] : static_cast<char>(byte);
    if (byte >= 0) i += 3;
  }
  return out;
}

void append_escape(std::string &out, unsigned char code) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
  out += escaped;
}

bool is_hex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// `text` with each escape of U+0080..U+00FF, which only json_string writes for a byte, as the
// escaped surrogate pair of its marker. A 'u' escapes when an odd run of backslashes leads to it.
std::string marking_escapes(const std::string &text) {
  std::string out;
  out.reserve(text.size());
  std::size_t backslashes = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    out += c;
    if (c == 'u' && backslashes % 2 == 1 && text.compare(i + 1, 2, "00") == 0 &&
        i + 4 < text.size() &&
        std::string("89abcdefABCDEF").find(text[i + 3]) != std::string::npos &&
        is_hex(text[i + 4])) {
      out += "dbff\\udc";
      out.append(text, i + 3, 2);
      i += 4;
    }
    backslashes = c == '\\' ? backslashes + 1 : 0;
  }
  return out;
}

}  // namespace

std::string json_string(const std::string &bytes) {
  std::string marked;
  marked.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    const std::size_t length = c < 0x80 ? 1 : utf8_length(bytes, i);
    if (length == 0) {
      marked += marker(c);
    } else {
      marked.append(bytes, i, length);
      i += length - 1;
    }
  }
  return json_text(Json(marked));
}

// nlohmann/json writes a marker as its UTF-8 and a tab as "\t"; both become "\u00XX", as the
// tools wrote them before, so that a manifest written again is the same bytes. In its text a
// backslash only ever starts an escape.
std::string json_text(const Json &value) {
  const std::string text = value.dump();
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int byte = marked_byte(text, i);
    if (byte >= 0) {
      append_escape(out, static_cast<unsigned char>(byte));
      i += 3;
      continue;
    }
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    const char escaped = text[++i];
    const std::size_t shortcut = std::string("btnfr").find(escaped);
    if (shortcut == std::string::npos)
      out.append({'\\', escaped});
    else
      append_escape(out, static_cast<unsigned char>("\b\t\n\f\r"[shortcut]));
  }
  return out;
}

Json parse_json(const std::string &text) {
  const auto shallow = [](int depth, Json::parse_event_t event, Json &) {
    if (depth >= deepest &&
        (event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start))
      throw JsonError("nested more than " + std::to_string(deepest) + " levels deep");
    return true;
  };
  // nlohmann/json takes a NUL for the end of the text, and would read no further.
  const std::size_t nul = text.find('\0');
  if (nul != std::string::npos) throw JsonError("a NUL byte at byte " + std::to_string(nul));
  return reading_json([&] { return Json::parse(marking_escapes(text), shallow); });
}

std::string json_bytes(const Json &value) {
  if (!value.is_string())
    throw JsonError(std::string("expected a string, found ") + value.type_name());
  return unmarked(value.get_ref<const std::string &>());
}

std::int64_t json_integer(const Json &value) {
  if (!value.is_number_integer() ||
      (value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX))
    throw JsonError("expected a whole number within 64 bits");
  return value.get<std::int64_t>();
}

const Json &json_array(const Json &value) {
  if (!value.is_array())
    throw JsonError(std::string("expected an array, found ") + value.type_name());
  return value;
}

void rethrow_json_error(const nlohmann::json::exception &error) {
  const std::string what = error.what();
  const std::size_t lead = what.find("] ");
  throw JsonError(lead == std::string::npos ? what : what.substr(lead + 2));
}
