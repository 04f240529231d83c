#include "common/extended.h"

#include <cmath>

std::int32_t round_half_even(IntegerExtended x) {
  const ExtendedBits bits = x.bits();
  const int exponent = (bits.sign_exponent & 0x7FFF) - 16383;
  if (bits.significand == 0 || exponent < -1) return 0;  // below one half
  if (exponent > 30) return std::numeric_limits<std::int32_t>::min();
  // The whole part and the fraction's bits, with the weight of one half.
  std::uint64_t whole = 0;
  std::uint64_t fraction = bits.significand;
  std::uint64_t half = std::uint64_t{1} << 63;
  if (exponent >= 0) {
    whole = bits.significand >> (63 - exponent);
    fraction = bits.significand & (~std::uint64_t{0} >> (exponent + 1));
    half = std::uint64_t{1} << (62 - exponent);
  }
  if (fraction > half || (fraction == half && (whole & 1) != 0)) ++whole;
  const auto value = static_cast<std::int64_t>(whole);
  const std::int64_t rounded = x.negative() ? -value : value;
  if (rounded > std::numeric_limits<std::int32_t>::max()) {
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(rounded);
}

#if !TEST_SETS_INTEGER_EXTENDED

std::int32_t round_half_even(long double x) {
  const long double below = std::floor(x);
  const long double fraction = x - below;  // exact for every x the plans form
  long double rounded = below;
  if (fraction > 0.5L) {
    rounded = below + 1.0L;
  } else if (fraction == 0.5L && std::fmod(below, 2.0L) != 0.0L) {
    rounded = below + 1.0L;
  }
  return static_cast<std::int32_t>(rounded);
}

void prepare_extended_arithmetic() {
  // Precision control (bits 8 and 9) 11: a 64-bit significand; rounding
  // control (bits 10 and 11) 00: to nearest, ties to even.
  std::uint16_t control = 0;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  const auto wanted = static_cast<std::uint16_t>((control & ~0x0C00) | 0x0300);
  if (wanted != control) __asm__ volatile("fldcw %0" : : "m"(wanted));
}

#else

void prepare_extended_arithmetic() {}

#endif
