// Unsigned 128-bit words, wrapping modulo 2^128, with just the operations the
// integer extended arithmetic needs: the full product of two 64-bit words,
// sums, masks, the two halves and a division by a small constant. Where the
// compiler has unsigned __int128 it does the work; elsewhere (32-bit targets,
// MSVC), or when TEST_SETS_WIDE_LIMBS is set, two 64-bit limbs of our own do,
// with the same results to the bit.
#pragma once

#include <cassert>
#include <cstdint>

#ifndef TEST_SETS_WIDE_LIMBS
#if defined(__SIZEOF_INT128__)
#define TEST_SETS_WIDE_LIMBS 0
#else
#define TEST_SETS_WIDE_LIMBS 1
#endif
#endif

// The portable word: a high and a low 64-bit limb. Built on every platform,
// so that the tests can set it against the compiler's type where there is one.
class Unsigned128Limbs {
 public:
  constexpr Unsigned128Limbs() = default;
  constexpr Unsigned128Limbs(std::uint64_t low) : low_(low) {}  // NOLINT: as a built-in widens
  static constexpr Unsigned128Limbs from_halves(std::uint64_t high, std::uint64_t low) {
    Unsigned128Limbs x;
    x.high_ = high;
    x.low_ = low;
    return x;
  }

  constexpr std::uint64_t high() const { return high_; }
  constexpr std::uint64_t low() const { return low_; }

  // a * b in full, from four products of 32-bit halves; the middle sum of
  // three values below 2^32 each cannot carry out of 64 bits.
  static constexpr Unsigned128Limbs product(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t kHalf = 0xFFFFFFFFu;
    const std::uint64_t low_low = (a & kHalf) * (b & kHalf);
    const std::uint64_t low_high = (a & kHalf) * (b >> 32);
    const std::uint64_t high_low = (a >> 32) * (b & kHalf);
    const std::uint64_t high_high = (a >> 32) * (b >> 32);
    const std::uint64_t middle = (low_low >> 32) + (low_high & kHalf) + (high_low & kHalf);
    return from_halves(high_high + (low_high >> 32) + (high_low >> 32) + (middle >> 32),
                       (middle << 32) | (low_low & kHalf));
  }

  friend constexpr Unsigned128Limbs operator+(Unsigned128Limbs a, Unsigned128Limbs b) {
    const std::uint64_t low = a.low_ + b.low_;
    const std::uint64_t carry = low < a.low_ ? 1 : 0;
    return from_halves(a.high_ + b.high_ + carry, low);
  }
  friend constexpr Unsigned128Limbs operator&(Unsigned128Limbs a, Unsigned128Limbs b) {
    return from_halves(a.high_ & b.high_, a.low_ & b.low_);
  }
  friend constexpr Unsigned128Limbs operator~(Unsigned128Limbs a) {
    return from_halves(~a.high_, ~a.low_);
  }
  friend constexpr bool operator==(Unsigned128Limbs, Unsigned128Limbs) = default;

  // x / divisor, rounded down: long division by 32-bit digits, each partial
  // dividend (a remainder below the divisor, then a digit) within 64 bits.
  friend constexpr Unsigned128Limbs divided_by(Unsigned128Limbs x, std::uint32_t divisor) {
    assert(divisor != 0);
    const std::uint64_t digits[4] = {x.high_ >> 32, x.high_ & 0xFFFFFFFFu, x.low_ >> 32,
                                     x.low_ & 0xFFFFFFFFu};
    std::uint64_t quotient[4] = {};
    std::uint64_t remainder = 0;
    for (int k = 0; k < 4; ++k) {
      const std::uint64_t partial = (remainder << 32) | digits[k];
      quotient[k] = partial / divisor;
      remainder = partial % divisor;
    }
    return from_halves((quotient[0] << 32) | quotient[1], (quotient[2] << 32) | quotient[3]);
  }

 private:
  std::uint64_t high_ = 0;
  std::uint64_t low_ = 0;
};

#if defined(__SIZEOF_INT128__)

// The same interface on the compiler's own 128-bit type.
class Unsigned128Native {
 public:
  constexpr Unsigned128Native() = default;
  constexpr Unsigned128Native(std::uint64_t low) : value_(low) {}  // NOLINT: as a built-in widens
  static constexpr Unsigned128Native from_halves(std::uint64_t high, std::uint64_t low) {
    return Unsigned128Native((Word{high} << 64) | low);
  }

  constexpr std::uint64_t high() const { return static_cast<std::uint64_t>(value_ >> 64); }
  constexpr std::uint64_t low() const { return static_cast<std::uint64_t>(value_); }

  static constexpr Unsigned128Native product(std::uint64_t a, std::uint64_t b) {
    return Unsigned128Native(Word{a} * b);
  }

  friend constexpr Unsigned128Native operator+(Unsigned128Native a, Unsigned128Native b) {
    return Unsigned128Native(a.value_ + b.value_);
  }
  friend constexpr Unsigned128Native operator&(Unsigned128Native a, Unsigned128Native b) {
    return Unsigned128Native(a.value_ & b.value_);
  }
  friend constexpr Unsigned128Native operator~(Unsigned128Native a) {
    return Unsigned128Native(~a.value_);
  }
  friend constexpr bool operator==(Unsigned128Native, Unsigned128Native) = default;

  friend constexpr Unsigned128Native divided_by(Unsigned128Native x, std::uint32_t divisor) {
    assert(divisor != 0);
    return Unsigned128Native(x.value_ / divisor);
  }

 private:
  __extension__ using Word = unsigned __int128;
  explicit constexpr Unsigned128Native(Word value) : value_(value) {}
  Word value_ = 0;
};

#endif

#if TEST_SETS_WIDE_LIMBS
using Unsigned128 = Unsigned128Limbs;
#else
using Unsigned128 = Unsigned128Native;
#endif
