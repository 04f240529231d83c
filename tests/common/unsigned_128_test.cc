// The 64-bit limbs against the compiler's unsigned __int128, where it has one,
// and known answers that hold on every platform.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "common/unsigned_128.h"

namespace {

// Holds sums, products, quotients, complements and masks of two-limb values to fixed answers, then
// to the native type over a million seeded rounds. The fixed cases compare as fixed-width
// hexadecimal text, high half first, so a failure prints both values. The random rounds turn each
// native result into limbs and compare with !=, adding up mismatches for one check at the end.
std::string text(Unsigned128Limbs x) {
  // Two halves of 16 digits, the colon and the closing zero take 34 bytes.
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%016llX:%016llX", static_cast<unsigned long long>(x.high()),
                static_cast<unsigned long long>(x.low()));
  return buffer;
}

constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};

TEST(Unsigned128Limbs, KnownProductsSumsAndQuotients) {
  struct Case {
    Unsigned128Limbs value;
    Unsigned128Limbs expected;
  };
  // The last quotient follows from 2^128 - 1 = (2^32 - 1)(2^96 + 2^64 + 2^32 + 1), which puts 2^32
  // + 1 in each half.
  const Case cases[] = {
      // (2^64 - 1)^2 = 2^128 - 2^65 + 1: every partial product carries.
      {Unsigned128Limbs::product(kAllOnes, kAllOnes),
       Unsigned128Limbs::from_halves(kAllOnes - 1, 1)},
      {Unsigned128Limbs::product(std::uint64_t{1} << 63, 2), Unsigned128Limbs::from_halves(1, 0)},
      {Unsigned128Limbs::product(0xFFFFFFFFu, 0x100000001u),
       Unsigned128Limbs::from_halves(0, 0xFFFFFFFFFFFFFFFFu)},
      {Unsigned128Limbs::product(0, kAllOnes), 0},
      // The low limb's carry reaches the high one, and 2^128 wraps to 0.
      {Unsigned128Limbs(kAllOnes) + 1, Unsigned128Limbs::from_halves(1, 0)},
      {Unsigned128Limbs::from_halves(kAllOnes, kAllOnes) + 1, 0},
      {Unsigned128Limbs::from_halves(3, 5) + Unsigned128Limbs::from_halves(7, kAllOnes),
       Unsigned128Limbs::from_halves(11, 4)},
      // The draw's reciprocal of its first modulus: floor((2^124 - 1) / 500009).
      {divided_by(Unsigned128Limbs::from_halves((std::uint64_t{1} << 60) - 1, kAllOnes), 500009),
       Unsigned128Limbs::from_halves(0x218DC7AC812ull, 0x9B985372411B9A18ull)},
      {divided_by(Unsigned128Limbs::from_halves(kAllOnes, kAllOnes), 0xFFFFFFFFu),
       Unsigned128Limbs::from_halves(0x100000001ull, 0x100000001ull)},
      {~Unsigned128Limbs(0xF0) & Unsigned128Limbs::from_halves(1, 0xFF),
       Unsigned128Limbs::from_halves(1, 0x0F)},
  };
  for (const Case& c : cases) EXPECT_EQ(text(c.value), text(c.expected));
}

#if defined(__SIZEOF_INT128__)

Unsigned128Limbs limbs(Unsigned128Native x) {
  return Unsigned128Limbs::from_halves(x.high(), x.low());
}

// Operands with their 32-bit halves often at 0 or all ones, where the
// carries between partial products happen.
std::uint64_t random_operand(std::mt19937_64& random) {
  const std::uint64_t halves[] = {0, 0xFFFFFFFFu, 1, random() & 0xFFFFFFFFu};
  const std::uint64_t value = random();
  // Case 0 replaces the high half and keeps value's low one, case 1 does the reverse, and the
  // other two leave about half of the operands plain.
  switch (random() % 4) {
    case 0:
      return (halves[random() % 4] << 32) | (value & 0xFFFFFFFFu);
    case 1:
      return (value & ~std::uint64_t{0xFFFFFFFFu}) | halves[random() % 4];
    default:
      return value;
  }
}

TEST(Unsigned128Limbs, MatchTheCompilersType) {
  std::mt19937_64 random(314159);
  int unlike = 0;
  for (int k = 0; k < 1'000'000; ++k) {
    const std::uint64_t a = random_operand(random), b = random_operand(random);
    const std::uint64_t c = random_operand(random), d = random_operand(random);
    // Setting the lowest bit keeps the divisor from being zero.
    const auto divisor = static_cast<std::uint32_t>(random() >> (random() % 32)) | 1;
    const Unsigned128Native native_sum =
        Unsigned128Native::product(a, b) + Unsigned128Native::from_halves(c, d);
    const Unsigned128Limbs limb_sum =
        Unsigned128Limbs::product(a, b) + Unsigned128Limbs::from_halves(c, d);
    unlike += limb_sum != limbs(native_sum);
    // The quotient starts from each type's own sum, so a wrong sum can count here as well.
    unlike += divided_by(limb_sum, divisor) != limbs(divided_by(native_sum, divisor));
    // c widens with a high half of zero, so the mask keeps just the low 64 bits of the complement.
    unlike += (~limb_sum & Unsigned128Limbs(c)) != limbs(~native_sum & Unsigned128Native(c));
  }
  EXPECT_EQ(unlike, 0);
}

#endif

}  // namespace
