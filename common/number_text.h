// Number text as bytes: the decimal forms of small numbers that the writers
// copy, and the conversions of a read token to its value. Pure functions of
// the bytes given, with no file, no state and no error code: the text layer
// (text_file.*) decides what a result means for a statement.
#pragma once

#include <array>
#include <cassert>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The decimal forms of 0 ... 9999, the vertex numbers and counts the plans
// write by the million, each padded to four bytes.
struct SmallNumberText {
  char digits[4];
  std::uint8_t length;
};
constexpr std::int32_t kSmallNumberLimit = 10000;
extern const std::array<SmallNumberText, kSmallNumberLimit> kSmallNumberTexts;

// The bytes put_small_number may touch: four are always copied, whatever the
// number's length, so that the copy has no branch.
constexpr std::size_t kSmallNumberCopy = 4;

// Puts the text of v at p and returns the end of it; p needs
// kSmallNumberCopy bytes of room.
inline char* put_small_number(char* p, std::uint32_t v) {
  assert(v < static_cast<std::uint32_t>(kSmallNumberLimit));
  const SmallNumberText& text = kSmallNumberTexts[v];
  std::memcpy(p, text.digits, kSmallNumberCopy);
  return p + text.length;
}

inline bool is_blank_or_line_break(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Bytes taken as one word with the first byte lowest, whatever the machine's
// byte order: the digit arithmetic below counts positions from the low end.
inline std::uint64_t load_first_byte_low_64(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

inline std::uint32_t load_first_byte_low_32(const char* p) {
  std::uint32_t word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
  return word;
}

// The first eight bytes of a token: the number of leading decimal digits, and
// their value. A byte is a digit when its high half is 3 and adding 6 leaves
// it so; a carry out of a byte that is no digit only reaches bytes after it.
struct LeadingDigits {
  int count;
  std::uint32_t value;
  // The byte after the digits where there are one to seven of them, else 0:
  // the token is a plain number exactly when this is a blank or line break.
  char next;
};

// p must have eight bytes readable.
inline LeadingDigits leading_digits(const char* p) {
  const std::uint64_t word = load_first_byte_low_64(p);
  const std::uint64_t high_halves = 0xF0F0F0F0F0F0F0F0u, threes = 0x3030303030303030u;
  const std::uint64_t not_digit =
      ((word & high_halves) ^ threes) | (((word + 0x0606060606060606u) & high_halves) ^ threes);
  const int count = not_digit == 0 ? 8 : std::countr_zero(not_digit) / 8;
  if (count == 0 || count == 8) return {count, 0, 0};
  const auto next = static_cast<char>(word >> (8 * count));
  // The digits moved to the top of the word, zeros before them, then summed
  // in pairs, fours and eights.
  std::uint64_t digits = (word - threes) << (64 - 8 * count);
  digits = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FFu;
  digits = (digits * 100 + (digits >> 16)) & 0x0000FFFF0000FFFFu;
  digits = (digits * 10000 + (digits >> 32)) & 0xFFFFFFFFu;
  return {count, static_cast<std::uint32_t>(digits), next};
}

// A whole token [begin, end) as an unsigned number: an optional "+", an
// optional base prefix ("$" 16, "%" 2, "&" 8), then at least one digit of
// that base, the value fitting in 32 bits. False for anything else.
bool convert_token(const char* begin, const char* end, std::uint32_t& value);
