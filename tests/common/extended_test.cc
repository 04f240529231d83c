// The integer extended arithmetic against the x87 unit itself, operation by
// operation, where the machine has one (on x86 the integer types are built
// in every configuration); and known answers that hold on every platform.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <random>

#include "common/extended.h"

namespace {

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
constexpr bool kHasX87 = true;
#else
constexpr bool kHasX87 = false;
#endif

// An x87 value's fields (meaningful only where kHasX87).
ExtendedBits x87_bits(long double x) {
  ExtendedBits bits{};
  unsigned char bytes[sizeof x];
  std::memcpy(bytes, &x, sizeof x);
  std::memcpy(&bits.significand, bytes, 8);
  std::memcpy(&bits.sign_exponent, bytes + 8, 2);
  return bits;
}

long double x87_value(ExtendedBits bits) {
  long double x = 0;
  unsigned char bytes[sizeof x] = {};
  std::memcpy(bytes, &bits.significand, 8);
  std::memcpy(bytes + 8, &bits.sign_exponent, 2);
  std::memcpy(&x, bytes, sizeof x);
  return x;
}

std::string text(ExtendedBits bits) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%04X:%016llX", bits.sign_exponent,
                static_cast<unsigned long long>(bits.significand));
  return buffer;
}

#define SKIP_WITHOUT_X87() \
  if (!kHasX87) GTEST_SKIP() << "no x87 unit to compare with"

template <std::uint32_t kDivisor>
int quotients_unlike_the_x87() {
  int unlike = 0;
  for (std::uint32_t a = 0; a < kDivisor; ++a) {
    const long double x87 = static_cast<long double>(a) / static_cast<long double>(kDivisor);
    unlike += FixedExtended::quotient<kDivisor>(a).value().bits() != x87_bits(x87);
  }
  return unlike;
}

TEST(FixedExtendedQuotient, MatchesTheX87ForEveryStateOfEachStream) {
  SKIP_WITHOUT_X87();
  EXPECT_EQ(quotients_unlike_the_x87<500009>(), 0);
  EXPECT_EQ(quotients_unlike_the_x87<600011>(), 0);
  EXPECT_EQ(quotients_unlike_the_x87<765241>(), 0);
  // The smallest and the largest divisor the reciprocal's bound allows.
  EXPECT_EQ(quotients_unlike_the_x87<3>(), 0);
  EXPECT_EQ(quotients_unlike_the_x87<(1u << 20) - 1>(), 0);
}

// A term of a sum: dividend / divisor for one of a few small odd divisors,
// whose sums land on powers of two, on ties and on zeros.
struct Term {
  std::uint32_t dividend;
  int divisor_index;
};
constexpr std::uint32_t kSmallDivisors[] = {3, 5, 7, 9, 11, 15, 27};

FixedExtended fixed_term(Term t) {
  switch (t.divisor_index) {
    case 0:
      return FixedExtended::quotient<3>(t.dividend);
    case 1:
      return FixedExtended::quotient<5>(t.dividend);
    case 2:
      return FixedExtended::quotient<7>(t.dividend);
    case 3:
      return FixedExtended::quotient<9>(t.dividend);
    case 4:
      return FixedExtended::quotient<11>(t.dividend);
    case 5:
      return FixedExtended::quotient<15>(t.dividend);
    default:
      return FixedExtended::quotient<27>(t.dividend);
  }
}

long double x87_term(Term t) {
  return static_cast<long double>(t.dividend) /
         static_cast<long double>(kSmallDivisors[t.divisor_index]);
}

TEST(FixedExtendedSum, MatchesTheX87ForEverySumOfSmallQuotients) {
  SKIP_WITHOUT_X87();
  std::vector<Term> terms;
  for (int d = 0; d < static_cast<int>(std::size(kSmallDivisors)); ++d) {
    for (std::uint32_t a = 0; a < kSmallDivisors[d]; ++a) terms.push_back({a, d});
  }
  int unlike = 0;
  for (const Term& a : terms) {
    for (const Term& b : terms) {
      const FixedExtended ab = fixed_term(a) + fixed_term(b);
      const long double x87_ab = x87_term(a) + x87_term(b);
      unlike += ab.value().bits() != x87_bits(x87_ab);
      for (const Term& c : terms) {
        const FixedExtended abc = ab + fixed_term(c);
        const long double x87_abc = x87_ab + x87_term(c);
        unlike += abc.value().bits() != x87_bits(x87_abc);
        const long double x87_fraction =
            x87_abc - static_cast<long double>(static_cast<int>(x87_abc));
        unlike += fractional_part(abc).bits() != x87_bits(x87_fraction);
      }
    }
  }
  EXPECT_EQ(unlike, 0);
}

TEST(FixedExtendedSum, MatchesTheX87ForDrawsOfTheThreeStreams) {
  SKIP_WITHOUT_X87();
  std::mt19937_64 random(20260101);
  int unlike = 0;
  for (int k = 0; k < 2'000'000; ++k) {
    // Every eighth state is small, so that the sums meet small quotients
    // and zeros of another stream.
    const std::uint32_t a = k % 8 == 0 ? random() % 64 : random() % 500009;
    const std::uint32_t b = k % 8 == 1 ? random() % 64 : random() % 600011;
    const std::uint32_t c = k % 8 == 2 ? random() % 64 : random() % 765241;
    const FixedExtended sum =
        (FixedExtended::quotient<500009>(a) + FixedExtended::quotient<600011>(b)) +
        FixedExtended::quotient<765241>(c);
    const long double x87 =
        (static_cast<long double>(a) / 500009.0L + static_cast<long double>(b) / 600011.0L) +
        static_cast<long double>(c) / 765241.0L;
    unlike += sum.value().bits() != x87_bits(x87);
    unlike += fractional_part(sum).bits() !=
              x87_bits(x87 - static_cast<long double>(static_cast<int>(x87)));
  }
  EXPECT_EQ(unlike, 0);
}

// A random normal value near 1: sign, an exponent within a few dozen binary
// orders, and a significand that now and then ends in a long run of zeros,
// so that products come out exact and on ties.
ExtendedBits random_bits(std::mt19937_64& random) {
  std::uint64_t significand = random() | (std::uint64_t{1} << 63);
  if (random() % 3 == 0) significand &= ~std::uint64_t{0} << (random() % 64);
  const auto exponent = static_cast<std::uint16_t>(16383 - 30 + random() % 61);
  return {static_cast<std::uint16_t>(exponent | (random() % 2 == 0 ? 0 : 0x8000)), significand};
}

TEST(IntegerExtendedProduct, MatchesTheX87) {
  SKIP_WITHOUT_X87();
  std::mt19937_64 random(19601003);
  int unlike = 0;
  for (int k = 0; k < 2'000'000; ++k) {
    const ExtendedBits a = random_bits(random);
    const ExtendedBits b = random_bits(random);
    const IntegerExtended product = IntegerExtended::from_bits(a) * IntegerExtended::from_bits(b);
    unlike += product.bits() != x87_bits(x87_value(a) * x87_value(b));
  }
  EXPECT_EQ(unlike, 0);
}

TEST(IntegerExtendedProduct, RoundsKnownProductsAsTheX87Does) {
  struct Case {
    IntegerExtended a, b;
    ExtendedBits product;
  };
  const Case cases[] = {
      // 3 (2^64 - 1) has 66 bits; the two dropped ones are below a half.
      {0xFFFFFFFFFFFFFFFFu, 3, {0x4040, 0xBFFFFFFFFFFFFFFF}},
      // (2^32 + 1)^2 = 2^64 + 2^33 + 1: a tie, kept at the even significand.
      {(1ull << 32) + 1, (1ull << 32) + 1, {0x403F, 0x8000000100000000}},
      // (2^32 + 3)(2^32 + 1) = 2^64 + 2^34 + 3: a tie, rounded up to even.
      {(1ull << 32) + 3, (1ull << 32) + 1, {0x403F, 0x8000000200000002}},
      // Rounds up into the next power of two.
      {0xC1D51C773E6F53E1u, 0xA90D9EFF4DC3D84Bu, {0x407E, 0x8000000000000000}},
      {-3, 7, {0xC003, 0xA800000000000000}},
      {-3, -7, {0x4003, 0xA800000000000000}},
      {-3, 0, {0x8000, 0}},
      {0, 5, {0x0000, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text((c.a * c.b).bits()), text(c.product));
    if (kHasX87) {
      EXPECT_EQ(text(c.product), text(x87_bits(x87_value(c.a.bits()) * x87_value(c.b.bits()))));
    }
  }
}

TEST(IntegerExtended, ConvertsIntegersExactly) {
  struct Case {
    IntegerExtended value;
    ExtendedBits bits;
  };
  const Case cases[] = {
      {0, {0x0000, 0}},
      {1, {0x3FFF, 0x8000000000000000}},
      {std::uint16_t{65535}, {0x400E, 0xFFFF000000000000}},
      {-2147483647 - 1, {0xC01E, 0x8000000000000000}},
      {2147483647, {0x401D, 0xFFFFFFFE00000000}},
      {~std::uint64_t{0}, {0x403E, 0xFFFFFFFFFFFFFFFF}},
      {std::int64_t{-9223372036854775807 - 1}, {0xC03E, 0x8000000000000000}},
  };
  for (const Case& c : cases) EXPECT_EQ(text(c.value.bits()), text(c.bits));
}

TEST(IntegerExtended, TruncatesTowardZeroAndGivesTheX87AnswerOutOfRange) {
  struct Case {
    ExtendedBits bits;
    std::int32_t truncated;
  };
  const Case cases[] = {
      {{0x0000, 0}, 0},
      {{0x8000, 0}, 0},
      {{0x3FFE, 0xC000000000000000}, 0},           // 0.75
      {{0xBFFE, 0xC000000000000000}, 0},           // -0.75
      {{0x3FFF, 0xC000000000000000}, 1},           // 1.5
      {{0xBFFF, 0xFFFFFFFFFFFFFFFF}, -1},          // just above -2
      {{0x3FBF, 0x8000000000000000}, 0},           // 2^-64
      {{0x401D, 0xFFFFFFFF00000000}, 2147483647},  // 2^31 - 1/2
      {{0xC01E, 0x8000000000000000}, -2147483647 - 1},
      {{0x401E, 0x8000000000000000}, -2147483647 - 1},  // 2^31: out of range
      {{0x4040, 0xC000000000000000}, -2147483647 - 1},  // 3 * 2^64
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<std::int32_t>(IntegerExtended::from_bits(c.bits)), c.truncated)
        << text(c.bits);
  }
}

TEST(IntegerExtended, EqualityIsOfValuesSoBothZerosAreEqual) {
  EXPECT_TRUE(IntegerExtended::from_bits({0x8000, 0}) == IntegerExtended(0));
  EXPECT_TRUE(IntegerExtended(6) == IntegerExtended(2) * IntegerExtended(3));
  EXPECT_FALSE(IntegerExtended(6) == IntegerExtended(-6));
  EXPECT_FALSE(IntegerExtended::from_bits({0x3FFF, 0x8000000000000001}) == IntegerExtended(1));
}

TEST(ExtendedBitPatterns, RoundTripAndNameThePlansConstants) {
  const ExtendedBits patterns[] = {{0x3FFD, 0xB333333333333333},
                                   {0x3FFD, 0x999999999999999A},
                                   {0xC01E, 0x8000000000000000},
                                   {0x0000, 0}};
  for (const ExtendedBits& bits : patterns) {
    EXPECT_EQ(text(extended_bits(extended_from_bits(bits))), text(bits));
  }
#if !TEST_SETS_INTEGER_EXTENDED
  // The plans' factors are the literals' nearest extended values.
  static_assert(extended_from_bits({0x3FFD, 0xB333333333333333}) == 0.35L);
  static_assert(extended_from_bits({0x3FFD, 0x999999999999999A}) == 0.3L);
  static_assert(extended_from_bits({0xBFFE, 0x8000000000000000}) == -0.5L);
#endif
}

#if !TEST_SETS_INTEGER_EXTENDED

std::uint16_t x87_control_word() {
  std::uint16_t control = 0;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  return control;
}

void set_x87_control_word(std::uint16_t control) { __asm__ volatile("fldcw %0" : : "m"(control)); }

TEST(PrepareExtendedArithmetic, SetsFullPrecisionAndRoundingToNearest) {
  const std::uint16_t start = x87_control_word();
  // 53-bit precision and rounding down, as other platforms' start-up code
  // or a library might leave it.
  set_x87_control_word(static_cast<std::uint16_t>((start & ~0x0F00) | 0x0600));
  volatile long double three = 3;
  EXPECT_NE(text(extended_bits(1 / three)), "3FFD:AAAAAAAAAAAAAAAB");
  prepare_extended_arithmetic();
  EXPECT_EQ(x87_control_word() & 0x0F00, 0x0300);
  EXPECT_EQ(x87_control_word() & 0x00FF, start & 0x00FF);  // exception masks kept
  EXPECT_EQ(text(extended_bits(1 / three)), "3FFD:AAAAAAAAAAAAAAAB");
  set_x87_control_word(start);
}

#endif

}  // namespace
