/*
 * Escapes text byte by byte for a JSON string, with utf8_length finding how many bytes from 0x80
 * up are copied together.
 */
#include "testsets/text/json_text.h"

#include <cstdio>

namespace {

// The length of the UTF-8 character at text[at], or 0 where the bytes there
// are not one.
std::size_t utf8_length(const std::string& text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  // 0xC0 and 0xC1 could only start overlong forms, and 0xF5 and up would pass U+10FFFF, so they
  // give 0, as does a stray continuation byte.
  const std::size_t length = byte < 0x80                   ? 1
                             : byte >= 0xC2 && byte < 0xE0 ? 2
                             : byte >= 0xE0 && byte < 0xF0 ? 3
                             : byte >= 0xF0 && byte < 0xF5 ? 4
                                                           : 0;
  if (length == 0 || at + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

}  // namespace

std::string json_escaped(const std::string& text) {
  std::string escaped;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      // A solution's bytes need not be UTF-8; a JSON document must be.
      const std::size_t length = utf8_length(text, at);
      if (length == 0) {
        // Only this one byte is replaced and the next is looked at afresh, so a three-byte
        // character cut short after two bytes gives two replacements.
        escaped += "\\ufffd";
      } else {
        escaped.append(text, at, length);
        // The loop's own step passes the last byte.
        at += length - 1;
      }
    } else if (c == '"' || c == '\\') {
      escaped += '\\';
      escaped += c;
    } else if (c == '\n' || c == '\r' || c == '\t') {
      escaped += c == '\n' ? "\\n" : c == '\r' ? "\\r" : "\\t";
    } else if (byte < 0x20) {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04x", byte);
      escaped += code;
    } else {
      escaped += c;
    }
  }
  return escaped;
}
