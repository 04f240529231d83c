// random_below decides most draws from a double-precision estimate and falls
// back to the exact extended product near integer boundaries; these tests hold
// it to the exact definition, trunc(random_real() * n), draw by draw.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/random_source.h"

namespace {

// Every n the plans pass, the edges of the estimated range, and ranges so
// wide that the exact fallback is taken thousands of times.
const std::int32_t kRanges[] = {
    1,       2,          3,          4,          5,          75,         396,
    401,     1001,       988,        64,         65536,      1 << 20,    (1 << 28) + 3,
    1 << 30, 2147483647, 2147483646, 2000000011, 1999999973, 2147483629, 0,
    -1,      -7};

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
  const std::uint32_t seeds[] = {87654321, 19601003, 101010101, 27041926,   0,
                                 12345,    1000002,  1000003,   4294967295u};
  for (std::uint32_t seed : seeds) {
    const int count = 4'000'000;
    const auto estimated = draws_below(seed, count);
    const auto exact = exact_draws_below(seed, count);
    int mismatches = 0;
    for (int k = 0; k < count && mismatches < 5; ++k) {
      if (estimated[k] != exact[k]) {
        ++mismatches;
        ADD_FAILURE() << "seed " << seed << " draw " << k << " n "
                      << kRanges[k % std::size(kRanges)] << ": " << estimated[k] << " instead of "
                      << exact[k];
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

// A series of draws is the same as the calls one by one: across block ends,
// after a seed stored just before it, for rising and fixed ranges (including
// ranges where the exact product decides), and with the source's states
// left as the calls leave them.
TEST(RandomBelowSeries, MakesTheSameDrawsAsTheCallsOneByOne) {
  struct Case {
    std::int32_t n, step, count;
  };
  const Case cases[] = {{400, 0, 1},
                        {400, 0, 511},
                        {2, 1, 5000},
                        {1, 0, 700},
                        {0, 0, 3},
                        {0, 1, 600},
                        {5, 0, 0},
                        {2147483000, 0, 3000},
                        {1999999973, 1, 2000},
                        {1000, 0, 1300},
                        {2147483629, 0, 200000},
                        {2147283647, 1, 200000}};
  for (int before : {0, 1, 511, 512, 513}) {
    for (const Case& c : cases) {
      rand_seed = 27041926;
      for (int k = 0; k < before; ++k) random_below(75);
      std::vector<std::int32_t> one_by_one;
      for (std::int32_t k = 0; k < c.count; ++k)
        one_by_one.push_back(random_below(c.n + k * c.step));
      // With no draw since the seed was stored, the re-seed is still to come.
      refresh_random_source();
      const RandomState after = random_state();
      const std::int32_t next = random_below(1000);

      rand_seed = 27041926;
      for (int k = 0; k < before; ++k) random_below(75);
      std::vector<std::int32_t> series(static_cast<std::size_t>(c.count) + 1, -5);
      random_below_series(c.n, c.step, c.count, series.data());
      series.pop_back();
      EXPECT_EQ(series, one_by_one) << c.n << ' ' << c.step << ' ' << c.count << ' ' << before;
      refresh_random_source();
      const RandomState streams = random_state();
      EXPECT_EQ(streams.first, after.first);
      EXPECT_EQ(streams.second, after.second);
      EXPECT_EQ(streams.third, after.third);
      EXPECT_EQ(random_below(1000), next);
    }
  }
}

TEST(RandomBelowSeries, HandsEachDrawToItsUseInOrder) {
  rand_seed = 19601003;
  std::vector<std::int32_t> one_by_one;
  for (std::int32_t k = 0; k < 1000; ++k) one_by_one.push_back(random_below(3 + k));
  rand_seed = 19601003;
  std::vector<std::int32_t> used;
  for_each_random_below(3, 1, 1000, [&](std::int32_t i, std::int32_t drawn) {
    EXPECT_EQ(i, static_cast<std::int32_t>(used.size()));
    used.push_back(drawn);
  });
  EXPECT_EQ(used, one_by_one);
}

// A seed stored before a series re-seeds at its first draw.
TEST(RandomBelowSeries, StartsOverAfterANewSeed) {
  rand_seed = 19601003;
  random_below(75);
  rand_seed = 87654321;
  std::int32_t values[3];
  random_below_series(75, 0, 3, values);
  EXPECT_EQ(values[0], 26);
  EXPECT_EQ(values[1], 22);
  EXPECT_EQ(values[2], 4);
}

}  // namespace
