// The extended real (64-bit significand) in 64-bit integers and 128-bit words
// (unsigned_128.h), each result rounded to nearest, ties to even, exactly as
// the x87 unit rounds it: the Extended of every platform whose long double is
// not the x87 type (see extended.h). It has only the operations the random
// source and the plans need: IntegerExtended for values and products,
// FixedExtended for the quotients and sums of a draw.
//
// Values are zero or normal numbers within a few dozen binary orders of 1, so
// overflow, underflow, subnormals, infinities and NaNs are never formed and
// not handled. The draws feed the rounding random bits; the code selects
// rather than branches on them, since a mispredicted branch costs more than
// the arithmetic.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "common/unsigned_128.h"

// An extended value's fields as the x87 format stores them.
struct ExtendedBits {
  std::uint16_t sign_exponent;  // sign in bit 15, exponent biased by 16383
  std::uint64_t significand;    // with its leading bit explicit
  friend bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};

class IntegerExtended {
 public:
  constexpr IntegerExtended() = default;  // +0

  // Exact: a 64-bit integer always fits the significand.
  template <std::integral T>
  constexpr IntegerExtended(T value) {  // converts implicitly, as to long double
    if (value == 0) return;
    auto magnitude = static_cast<std::uint64_t>(value);
    bool negative = false;
    if constexpr (std::is_signed_v<T>) {
      negative = value < 0;
      if (negative) magnitude = 0 - magnitude;
    }
    const int zeros = std::countl_zero(magnitude);
    *this = packed(negative, 63 - zeros, magnitude << zeros);
  }
  // A floating literal would otherwise become an integer without a word.
  IntegerExtended(long double) = delete;
  IntegerExtended(double) = delete;
  IntegerExtended(float) = delete;

  static constexpr IntegerExtended from_bits(ExtendedBits bits) {
    return packed((bits.sign_exponent & 0x8000) != 0, (bits.sign_exponent & 0x7FFF) - kBias,
                  bits.significand);
  }
  constexpr ExtendedBits bits() const {
    return {static_cast<std::uint16_t>((negative_ ? 0x8000 : 0) | (exponent_ + kBias)),
            significand_};
  }
  constexpr bool negative() const { return negative_; }

  friend constexpr IntegerExtended operator*(IntegerExtended a, IntegerExtended b) {
    const bool negative = a.negative_ != b.negative_;
    if (a.significand_ == 0 || b.significand_ == 0) return zero(negative);
    const Unsigned128 product = Unsigned128::product(a.significand_, b.significand_);
    const std::uint64_t high = product.high();
    const std::uint64_t low = product.low();
    // The product of two significands has 127 or 128 bits: keep the first
    // 64 and weigh the rest against a half, rounding a tie to even.
    const auto carry = static_cast<int>(high >> 63);
    std::uint64_t significand = (high << (1 - carry)) | ((low >> 63) & (1 - carry));
    const std::uint64_t rest = low << (1 - carry);
    // rest + odd > half exactly when rounding up; the sum's carry out of 64
    // bits after adding half - 1 says so without a compare and branch.
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    const Unsigned128 rounding = Unsigned128(rest) + (significand & 1) + (kHalf - 1);
    significand += rounding.high();
    int exponent = a.exponent_ + b.exponent_ + carry;
    if (significand == 0) {  // rounded up to the next power of two
      significand = kHalf;
      ++exponent;
    }
    return packed(negative, exponent, significand);
  }

  // Equal values; +0 equals -0.
  friend constexpr bool operator==(IntegerExtended a, IntegerExtended b) {
    if (a.significand_ == 0 && b.significand_ == 0) return true;
    return a.significand_ == b.significand_ && a.exponent_ == b.exponent_ &&
           a.negative_ == b.negative_;
  }

  // Truncation toward zero; out of range, the x87 unit's answer INT32_MIN.
  explicit constexpr operator std::int32_t() const {
    if (exponent_ > 30) return std::numeric_limits<std::int32_t>::min();
    // Below 1 (zero included) the result is 0: half the time for
    // random_below(2), so a select rather than a branch.
    const int shift = 63 - exponent_;
    const std::uint64_t below_one = shift < 64 ? 0 : ~std::uint64_t{0};
    const auto magnitude = static_cast<std::int32_t>((significand_ >> (shift & 63)) & ~below_one);
    return negative_ ? -magnitude : magnitude;
  }

 private:
  friend class FixedExtended;
  static constexpr int kBias = 16383;

  static constexpr IntegerExtended packed(bool negative, int exponent,
                                          std::uint64_t significand) {
    IntegerExtended x;
    x.significand_ = significand;
    x.exponent_ = exponent;
    x.negative_ = negative;
    return x;
  }
  static constexpr IntegerExtended zero(bool negative) { return packed(negative, -kBias, 0); }

  // The value is (-1)^negative_ * significand_ * 2^(exponent_ - 63); zero
  // has the exponent of the format's zero, so that bits() is uniform.
  std::uint64_t significand_ = 0;
  std::int32_t exponent_ = -kBias;
  bool negative_ = false;
};

// x rounded to the nearest integer, ties to even, whatever rounding mode is in
// force; out of range, INT32_MIN.
std::int32_t round_half_even(IntegerExtended x);

// An extended value, 0 or in [2^-20, 4), as a multiple of 2^-124 in one
// 128-bit word: the quotients of a draw and their sums. Each still has a
// 64-bit significand, rounded as the x87 unit rounds it, but in fixed point a
// sum needs no alignment, and each value carries the count of its bits below
// the significand, so that no rounding has to search for a leading bit.
class FixedExtended {
 public:
  // dividend / kDivisor rounded once, for 0 <= dividend < kDivisor (a stream
  // state below its modulus).
  template <std::uint32_t kDivisor>
  static constexpr FixedExtended quotient(std::uint32_t dividend) {
    // dividend * ceil(2^124 / kDivisor) exceeds the quotient by less than
    // 2^-104 (in units of 2^124). A quotient of at least 1 / kDivisor >
    // 2^-20 has its rounding boundaries on multiples of 2^-84, and as the
    // divisor is odd no such boundary lies nearer to it than 1 / (kDivisor
    // * 2^84) > 2^-104: both round alike, and never from a tie. Nor does
    // either reach the next power of two, which lies at least 2^-40 away.
    static_assert(kDivisor % 2 == 1 && kDivisor > 1 && kDivisor < (1u << 20));
    constexpr Unsigned128 kReciprocal = divided_by(kFractionBits, kDivisor) + 1;
    constexpr std::uint64_t kLow = kReciprocal.low();
    constexpr std::uint64_t kHigh = kReciprocal.high();
    const Unsigned128 above = Unsigned128::product(dividend, kLow) +
                              Unsigned128::from_halves(std::uint64_t{dividend} * kHigh, 0);
    // The quotient lies in [2^e, 2^(e+1)) for e = width - kWidth, less one
    // when the dividend, shifted to the divisor's width, is below it. Its
    // leading bit is then bit 124 + e, and 61 + e bits lie below the 64 of
    // its significand, at least 41. A zero gets 1, below any other count.
    constexpr int kWidth = std::bit_width(kDivisor);
    // (The compiler branches on a plain comparison here, and both ways are
    // equally likely: the wrap-around and the mask keep it arithmetic.)
    const int width = std::bit_width(dividend | 1);
    const std::uint64_t aligned = std::uint64_t{dividend} << (kWidth - width);
    const auto below = static_cast<int>((aligned - kDivisor) >> 63);
    const int non_zero = -static_cast<int>(dividend != 0);
    const int shift = 1 + ((60 + width - kWidth - below) & non_zero);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    return FixedExtended(cleared(above + half, half), shift);
  }

  // a + b rounded, ties to even; the sum must stay below 4.
  friend constexpr FixedExtended operator+(FixedExtended a, FixedExtended b) {
    const Unsigned128 sum = a.value_ + b.value_;
    // A non-zero operand's high word is at least 2^(below - 1) and at most
    // 2^below (a sum that rounded up to a power of two keeps the count it
    // had), and a zero's count is below any other. So the sum's high word,
    // shifted by the larger count, is 0, 1 or 2, and that is what the count
    // grows by (2 only for two such powers, whose sum is exact).
    const int larger = a.below_ > b.below_ ? a.below_ : b.below_;
    const int shift = larger + static_cast<int>(sum.high() >> larger);
    // Adding a half less one rounds up above a half; the odd bit added too
    // rounds up a tie from an odd significand.
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    const std::uint64_t odd = (sum.low() >> shift) & 1;
    return FixedExtended(cleared(sum + (half - 1 + odd), half), shift);
  }

  // x - trunc(x), exact.
  friend constexpr IntegerExtended fractional_part(FixedExtended x) {
    return extended(x.value_ & kFractionBits);
  }

  constexpr IntegerExtended value() const { return extended(value_); }

 private:
  // The bits below 1, as multiples of 2^-124.
  static constexpr Unsigned128 kFractionBits =
      Unsigned128::from_halves((std::uint64_t{1} << 60) - 1, ~std::uint64_t{0});

  constexpr FixedExtended(Unsigned128 value, int below) : value_(value), below_(below) {}

  // value with the bits below 2 * half cleared.
  static constexpr Unsigned128 cleared(Unsigned128 value, std::uint64_t half) {
    return value & ~Unsigned128(2 * half - 1);
  }

  // A multiple of 2^-124 with at most 64 significant bits, below 4 (so the
  // high word has two leading zeros at least), as an IntegerExtended.
  static constexpr IntegerExtended extended(Unsigned128 value) {
    const std::uint64_t high = value.high();
    const std::uint64_t low = value.low();
    // A leading bit at bit 64 + position is worth 2^(position - 60).
    if (high != 0) {
      const int zeros = std::countl_zero(high);
      const std::uint64_t significand = (high << zeros) | (low >> (64 - zeros));
      return IntegerExtended::packed(false, 3 - zeros, significand);
    }
    if (low == 0) return {};
    const int zeros = std::countl_zero(low);
    return IntegerExtended::packed(false, -61 - zeros, low << zeros);
  }

  Unsigned128 value_;
  int below_;  // bits below the significand
};
