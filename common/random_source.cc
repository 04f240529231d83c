#include "random_source.h"

std::uint32_t rand_seed = 0;

namespace {

// Before main, so before any draw or plan computes an Extended. (A call from
// inside the draws made the native ones several times slower.)
[[maybe_unused]] const bool extended_arithmetic_prepared = [] {
  prepare_extended_arithmetic();
  return true;
}();

std::uint32_t last_seed = 0;
bool reseed_pending = true;
std::uint32_t seed_b = 0;
std::uint32_t seed_c = 0;

// One step of a stream: the increment and the product wrap at 32 bits, as
// they do for a seed stored from outside; the generator's own states never
// come near that.
inline std::uint32_t step(std::uint32_t state, std::uint32_t multiplier,
                          std::uint32_t modulus) {
  return ((state + 1u) * multiplier) % modulus;
}

void reseed();

// The staleness check both kinds of draw begin with. A draw of the seeding
// stream inside a re-seed can trigger a nested re-seed, because the re-seed
// has just reduced rand_seed below last_seed; that nesting is part of the
// sequence.
inline void check_staleness() {
  if (reseed_pending || rand_seed != last_seed) {
    reseed_pending = false;
    last_seed = rand_seed;
    reseed();
  }
}

std::uint32_t seeding_draw(std::uint32_t limit) {
  check_staleness();
  rand_seed = step(rand_seed, 998, 1000003);
  last_seed = rand_seed;
  return limit != 0 ? rand_seed % limit : 0;
}

void reseed() {
  rand_seed %= 1000003u;
  const std::uint32_t x1 = seeding_draw(65000);
  const std::uint32_t x2 = seeding_draw(65000);
  seed_b = (x1 * x2) % 600011u;
  const std::uint32_t x3 = seeding_draw(65000);
  const std::uint32_t x4 = seeding_draw(65000);
  seed_c = (x3 * x4) % 765241u;
}

}  // namespace

Extended random_real() {
  check_staleness();
  rand_seed = step(rand_seed, 706, 500009);
  last_seed = rand_seed;
  seed_b = step(seed_b, 774, 600011);
  seed_c = step(seed_c, 871, 765241);
  // Each quotient and each sum is rounded to extended precision, the first
  // two quotients added before the third.
  const auto first = quotient<500009>(rand_seed);
  const auto second = quotient<600011>(seed_b);
  const auto third = quotient<765241>(seed_c);
  // The sum lies in [0, 3), so taking away its whole part is exact.
  return fractional_part((first + second) + third);
}

std::int32_t random_below(std::int32_t n) {
  return static_cast<std::int32_t>(random_real() * static_cast<Extended>(n));
}

RandomStreams random_streams() { return {rand_seed, seed_b, seed_c}; }

void refresh_random_source() { check_staleness(); }
