// random_below decides most draws from a double-precision estimate and falls
// back to the exact extended product near integer boundaries; these tests hold
// it to the exact definition, trunc(random_real() * n), draw by draw.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "random_source.h"

namespace {

// Every n the plans pass, the edges of the estimated range, and ranges so
// wide that the exact fallback is taken thousands of times.
const std::int32_t kRanges[] = {
    1,          2,          3,          4,          5,          75,
    396,        401,        1001,       988,        64,         65536,
    1 << 20,    (1 << 28) + 3, 1 << 30, 2147483647, 2147483646, 2000000011,
    1999999973, 2147483629, 0,          -1,         -7};

std::vector<std::int32_t> draws_below(std::uint32_t seed, int count) {
  rand_seed = seed;
  std::vector<std::int32_t> results;
  results.reserve(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    results.push_back(random_below(kRanges[k % std::size(kRanges)]));
  }
  return results;
}

std::vector<std::int32_t> exact_draws_below(std::uint32_t seed, int count) {
  rand_seed = seed;
  std::vector<std::int32_t> results;
  results.reserve(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    const Extended n = kRanges[k % std::size(kRanges)];
    results.push_back(static_cast<std::int32_t>(random_real() * n));
  }
  return results;
}

TEST(RandomBelow, AgreesWithTheExactProductOnEveryDraw) {
  const std::uint32_t seeds[] = {87654321, 19601003, 101010101, 27041926,
                                 0,        12345,    1000002,   1000003, 4294967295u};
  for (std::uint32_t seed : seeds) {
    const int count = 4'000'000;
    const auto estimated = draws_below(seed, count);
    const auto exact = exact_draws_below(seed, count);
    int mismatches = 0;
    for (int k = 0; k < count && mismatches < 5; ++k) {
      if (estimated[k] != exact[k]) {
        ++mismatches;
        ADD_FAILURE() << "seed " << seed << " draw " << k << " n "
                      << kRanges[k % std::size(kRanges)] << ": " << estimated[k]
                      << " instead of " << exact[k];
      }
    }
  }
}

TEST(RandomBelow, StaysWithinItsRange) {
  rand_seed = 424242;
  for (int k = 0; k < 200000; ++k) {
    const std::int32_t n = 1 + k % 1001;
    const std::int32_t value = random_below(n);
    ASSERT_GE(value, 0);
    ASSERT_LT(value, n);
  }
}

// Draws are computed ahead in blocks; a seed stored in the middle of a block
// must still start its own sequence at the next draw.
TEST(RandomBelow, SeedStoredMidwayRestartsTheSequence) {
  for (int before : {1, 255, 256, 257, 1000}) {
    rand_seed = 19601003;
    for (int k = 0; k < before; ++k) random_below(400);
    rand_seed = 87654321;
    const auto restarted = [] {
      std::vector<std::int32_t> values;
      for (int k = 0; k < 600; ++k) values.push_back(random_below(75));
      return values;
    }();
    rand_seed = 87654321;
    for (int k = 0; k < 600; ++k) {
      ASSERT_EQ(random_below(75), restarted[k]) << before << ' ' << k;
    }
    EXPECT_EQ(restarted[0], 26);
    EXPECT_EQ(restarted[1], 22);
    EXPECT_EQ(restarted[2], 4);
  }
}

}  // namespace
