// The two Extended paths agree bit for bit on 10^8 consecutive values per
// program seed. The integer path reproduces the digests the native path made;
// on the native path each value is also set against the integer types'
// own value from the same three stream states. Under the sanitizers these
// runs would take many minutes; the optimised builds run them.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/random_source.h"
#include "tests/common/extended_vectors.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define TEST_SETS_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TEST_SETS_SANITIZED 1
#endif

namespace {

constexpr std::int64_t kLongRun = 100'000'000;

std::vector<ExtendedVector> long_vectors() {
  std::vector<ExtendedVector> vectors = planned_vectors();
  std::erase_if(vectors, [](const ExtendedVector& v) { return v.count < kLongRun; });
  return vectors;
}

class ExtendedPaths : public testing::TestWithParam<ExtendedVector> {
 protected:
  void SetUp() override {
#ifdef TEST_SETS_SANITIZED
    GTEST_SKIP() << "10^8 draws are left to the optimised builds";
#endif
  }
};

TEST_P(ExtendedPaths, AgreeOnAHundredMillionValues) {
  ExtendedVector vector = GetParam();
  ASSERT_EQ(vector.kind, "real");
#if !TEST_SETS_INTEGER_EXTENDED
  rand_seed = vector.seed;
  for (std::int64_t k = 0; k < vector.count; ++k) {
    const ExtendedBits native = extended_bits(random_real());
    const RandomState s = random_state();
    const IntegerExtended integer = fractional_part(
        (FixedExtended::quotient<500009>(s.first) + FixedExtended::quotient<600011>(s.second)) +
        FixedExtended::quotient<765241>(s.third));
    if (integer.bits() != native) {
      FAIL() << "the paths part at value " << k + 1 << " of seed " << vector.seed;
    }
  }
#endif
  const std::optional<std::uint64_t> recorded =
      recorded_digest(TEST_DATA_DIR "/extended_vectors.txt", vector);
  ASSERT_TRUE(recorded.has_value()) << "no line for " << vector_line(vector);
  vector.digest = *recorded;
  const std::string expected = vector_line(vector);
  vector.digest = draws_digest(vector);
  EXPECT_EQ(vector_line(vector), expected);
}

std::string seed_name(const testing::TestParamInfo<ExtendedVector>& info) {
  return "seed_" + std::to_string(info.param.seed);
}

INSTANTIATE_TEST_SUITE_P(ProgramSeeds, ExtendedPaths, testing::ValuesIn(long_vectors()), seed_name);

}  // namespace
