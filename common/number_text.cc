/*
 * Builds the decimal texts of small numbers at compile time and converts a token digit by digit,
 * setting value only on success.
 */
#include "common/number_text.h"

namespace {

constexpr auto make_small_number_texts() {
  std::array<SmallNumberText, kSmallNumberLimit> texts{};
  for (std::int32_t v = 0; v < kSmallNumberLimit; ++v) {
    char reversed[4];
    std::uint8_t length = 0;
    // The length test lets 0 through once, so that it gets one digit.
    for (std::int32_t rest = v; length == 0 || rest != 0; rest /= 10) {
      reversed[length++] = static_cast<char>('0' + rest % 10);
    }
    for (std::uint8_t k = 0; k < length; ++k) texts[v].digits[k] = reversed[length - 1 - k];
    texts[v].length = length;
  }
  return texts;
}

// A digit's value in any base up to 16, and 99 for a byte that is none.
int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

}  // namespace

// The header's extern declaration gives this constexpr table external linkage.
constexpr std::array<SmallNumberText, kSmallNumberLimit> kSmallNumberTexts =
    make_small_number_texts();

bool convert_token(const char* begin, const char* end, std::uint32_t& value) {
  const char* p = begin;
  if (p < end && *p == '+') ++p;
  int base = 10;
  if (p < end) {
    if (*p == '$') base = 16;
    if (*p == '%') base = 2;
    if (*p == '&') base = 8;
    if (base != 10) ++p;
  }
  // A lone "+" or prefix has no digits.
  if (p == end) return false;
  std::uint64_t sum = 0;
  for (; p < end; ++p) {
    const int digit = digit_value(*p);
    // sum was at most 0xFFFFFFFF, so this cannot wrap 64 bits before the check; "$1F" gives 1,
    // then 1 * 16 + 15 = 31.
    sum = sum * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    if (digit >= base || sum > 0xFFFFFFFFu) return false;
  }
  value = static_cast<std::uint32_t>(sum);
  return true;
}
