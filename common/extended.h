// Extended: the 80-bit extended real (64-bit significand, every result rounded
// to nearest, ties to even) that the random source and the plans' edge factors
// are computed in, exact to the bit on every platform. Where long double is
// the x87 type it is used as it stands; everywhere else, or when
// TEST_SETS_INTEGER_EXTENDED is set, IntegerExtended rounds each result with
// 64- and 128-bit integers exactly as the x87 unit does.
//
// Only the operations the draws and the plans need exist: a stream state
// divided by its modulus, the sum of such quotients and its fractional part,
// multiplication (by an integer or by another extended value), truncation
// toward zero by static_cast<std::int32_t>, and round_half_even.
#pragma once

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "common/integer_extended.h"

#ifndef TEST_SETS_INTEGER_EXTENDED
#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
#define TEST_SETS_INTEGER_EXTENDED 0
#else
#define TEST_SETS_INTEGER_EXTENDED 1
#endif
#endif

#if TEST_SETS_INTEGER_EXTENDED

using Extended = IntegerExtended;

#else

static_assert(std::numeric_limits<long double>::digits == 64,
              "the native path needs long double to be the x87 type");

using Extended = long double;

inline long double fractional_part(long double x) {
  return x - static_cast<long double>(static_cast<std::int32_t>(x));
}

std::int32_t round_half_even(long double x);

#endif

constexpr Extended extended_from_bits(ExtendedBits bits) {
#if TEST_SETS_INTEGER_EXTENDED
  return IntegerExtended::from_bits(bits);
#else
  if (std::is_constant_evaluated()) {
    // Doubling and halving are exact in the normal range.
    long double value = static_cast<long double>(bits.significand);
    for (int scale = (bits.sign_exponent & 0x7FFF) - 16383 - 63; scale != 0;) {
      if (scale > 0) {
        value *= 2;
        --scale;
      } else {
        value /= 2;
        ++scale;
      }
    }
    return (bits.sign_exponent & 0x8000) != 0 ? -value : value;
  }
  // The x87 type exists on little-endian machines only: its significand is
  // its first eight bytes, the sign and exponent the next two.
  static_assert(std::endian::native == std::endian::little);
  long double value = 0;
  std::memcpy(reinterpret_cast<unsigned char*>(&value), &bits.significand, 8);
  std::memcpy(reinterpret_cast<unsigned char*>(&value) + 8, &bits.sign_exponent, 2);
  return value;
#endif
}

inline ExtendedBits extended_bits(Extended x) {
#if TEST_SETS_INTEGER_EXTENDED
  return x.bits();
#else
  ExtendedBits bits{};
  std::memcpy(&bits.significand, reinterpret_cast<const unsigned char*>(&x), 8);
  std::memcpy(&bits.sign_exponent, reinterpret_cast<const unsigned char*>(&x) + 8, 2);
  return bits;
#endif
}

// dividend / kDivisor rounded once, for dividend < kDivisor: a term of a
// draw's sum. Such terms add as Extended values do, and fractional_part of
// their sum is an Extended; the integer path keeps them in fixed point.
template <std::uint32_t kDivisor>
inline auto quotient(std::uint32_t dividend) {
#if TEST_SETS_INTEGER_EXTENDED
  return FixedExtended::quotient<kDivisor>(dividend);
#else
  return static_cast<long double>(dividend) / static_cast<long double>(kDivisor);
#endif
}

// Makes the unit that computes Extended round as the type promises: on the
// x87, 64-bit precision and rounding to nearest, whatever the platform's
// start-up code left in the control word. Nothing to do on the integer path.
void prepare_extended_arithmetic();
