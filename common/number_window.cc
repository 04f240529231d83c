#include "common/number_window.h"

#include <algorithm>
#include <bit>
#include <cassert>

#include "common/number_text.h"

namespace {

static_assert(kWindowNumbers % 4 == 0, "values are made four at a time");

// The digits of a token of one to four digits that starts the word, moved to
// the top of it with zeros before them: byte j (from the low end) then holds
// the digit of 10^(3 - j). Any other length gives digits of no use, and no
// fault.
std::uint32_t short_token_digits(std::uint32_t word, int start, int end) {
  return (word - 0x30303030u) << ((8 * (start - end) + 24) & 31);
}

}  // namespace

int read_window(const char* window, std::uint32_t* values, std::size_t& used) {
  assert(window[0] == ' ');
  const WindowMasks masks = window_masks(window);
  const std::uint64_t digit = masks.digits;
  // Bit 63 stays set in both lists as they are used up, so a list is never
  // empty.
  constexpr std::uint64_t kLastByte = std::uint64_t{1} << 63;
  const std::uint64_t starts = (digit & ~(digit << 1)) | kLastByte;
  const std::uint64_t ends = (digit & ~(digit >> 1)) | kLastByte;
  // The plain numbers are those that end below stop. Up to the first byte
  // that is neither a digit nor a blank (the byte past the window if there
  // is none) every number is followed by a blank; the one just before that
  // byte is plain only if the byte is CR or LF. One of five digits or more
  // is no short number, and bit 63, which stands in for the lists' end, is
  // never taken for one.
  const int first_other = std::countr_zero(~(digit | masks.blanks));
  const char other = window[first_other];
  const bool other_is_line_break = other == '\r' || other == '\n';
  const std::uint64_t long_runs = digit & (digit >> 1) & (digit >> 2) & (digit >> 3) & (digit >> 4);
  const int stop = std::min({other_is_line_break ? first_other : first_other - 1,
                             kWindowBytes - 1, std::countr_zero(long_runs)});
  // Every slot is filled, the ones past the plain numbers with values of no
  // use: the loop has no branch on the data.
  std::uint64_t next_start = starts, next_end = ends;
  std::uint32_t digits[kWindowNumbers];
  int last_end = 0;
#pragma GCC unroll 12
  for (int k = 0; k < kWindowNumbers; ++k) {
    const int start = std::countr_zero(next_start);
    last_end = std::countr_zero(next_end);
    next_start = (next_start & (next_start - 1)) | kLastByte;
    next_end = (next_end & (next_end - 1)) | kLastByte;
    digits[k] = short_token_digits(load_first_byte_low_32(window + start), start, last_end);
  }
  for (int k = 0; k < kWindowNumbers; k += 4) four_token_values(digits + k, values + k);
  if (last_end < stop) {
    used = static_cast<std::size_t>(last_end + 1);
    return kWindowNumbers;
  }
  // Fewer: the plain ones are the ends below stop.
  const std::uint64_t plain_ends = ends & ((std::uint64_t{1} << stop) - 1);
  used = plain_ends == 0 ? 0 : static_cast<std::size_t>(std::bit_width(plain_ends));
  return std::popcount(plain_ends);
}
