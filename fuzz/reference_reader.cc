/*
 * Reads numbers and line ends straight from a byte view, moving one position forward. Reading a
 * number cuts out a token and converts it whole; a failure sets the error, after which every
 * operation returns at once without moving. The line-end tests then answer true, and reading a
 * number gives 0.
 */
#include "fuzz/reference_reader.h"

namespace {

constexpr std::uint16_t kInvalidNumber = 106;
constexpr std::size_t kLongestToken = 255;

bool is_separator(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The value of c as a digit of base, or -1.
int digit_in_base(char c, int base) {
  // 99 is above every base used, so a character that is no digit fails the last test, as '9' does
  // in base 8.
  int value = 99;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

// An optional "+", an optional base prefix, then at least one digit of that
// base; the value must fit in 32 bits. Returns false for anything else.
bool convert(std::string_view token, std::uint32_t& value) {
  if (!token.empty() && token.front() == '+') token.remove_prefix(1);
  int base = 10;
  if (!token.empty()) {
    switch (token.front()) {
      case '$': base = 16; break;
      case '%': base = 2; break;
      case '&': base = 8; break;
      default: break;
    }
    if (base != 10) token.remove_prefix(1);
  }
  if (token.empty()) return false;
  std::uint64_t total = 0;
  for (char c : token) {
    const int digit = digit_in_base(c, base);
    if (digit < 0) return false;
    total = total * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    // Testing after each digit keeps total within 32 bits before the next multiplication, so the
    // 64-bit sum cannot wrap: 4294967296 is refused at its last digit.
    if (total > 0xFFFFFFFFu) return false;
  }
  value = static_cast<std::uint32_t>(total);
  return true;
}

}  // namespace

std::uint32_t ReferenceReader::read_int() {
  if (error != 0) return 0;
  while (position < bytes.size() && is_separator(bytes[position])) ++position;
  if (position == bytes.size()) {
    error = kInvalidNumber;
    return 0;
  }
  const std::size_t start = position;
  // A token stops at 255 bytes even without a separator; the rest stays for the next read. A bad
  // token is consumed too.
  while (position < bytes.size() && position - start < kLongestToken &&
         !is_separator(bytes[position])) {
    ++position;
  }
  std::uint32_t value = 0;
  if (!convert(bytes.substr(start, position - start), value)) {
    error = kInvalidNumber;
    return 0;
  }
  return value;
}

bool ReferenceReader::at_eoln() {
  if (error != 0) return true;
  return position == bytes.size() || bytes[position] == '\r' ||
         bytes[position] == '\n';
}

bool ReferenceReader::seek_eoln() {
  if (error != 0) return true;
  while (position < bytes.size() &&
         (bytes[position] == ' ' || bytes[position] == '\t')) {
    ++position;
  }
  // Byte 0x1A counts as an end here but not in at_eoln, and is not consumed.
  return position == bytes.size() || bytes[position] == '\r' ||
         bytes[position] == '\n' || bytes[position] == 0x1A;
}

void ReferenceReader::finish_line() {
  if (error != 0) return;
  while (position < bytes.size()) {
    const char c = bytes[position++];
    if (c == '\n') return;
    // CR LF is passed as one line end: from the start of "a\r\nb", position becomes 3.
    if (c == '\r') {
      if (position < bytes.size() && bytes[position] == '\n') ++position;
      return;
    }
  }
}
