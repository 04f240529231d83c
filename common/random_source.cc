#include "random_source.h"

#include <cmath>

std::uint32_t rand_seed = 0;

namespace {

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
  const Extended first = static_cast<Extended>(rand_seed) / 500009.0L;
  const Extended second = static_cast<Extended>(seed_b) / 600011.0L;
  const Extended third = static_cast<Extended>(seed_c) / 765241.0L;
  const Extended sum = (first + second) + third;
  // sum lies in [0, 3), so subtracting its integer part is exact.
  return sum - static_cast<Extended>(static_cast<int>(sum));
}

std::int32_t random_below(std::int32_t n) {
  const Extended product = random_real() * static_cast<Extended>(n);
  return static_cast<std::int32_t>(product);
}

std::int32_t round_half_even(Extended x) {
  const Extended below = std::floor(x);
  const Extended fraction = x - below;  // exact for every x the plans form
  Extended rounded = below;
  if (fraction > 0.5L) {
    rounded = below + 1.0L;
  } else if (fraction == 0.5L && std::fmod(below, 2.0L) != 0.0L) {
    rounded = below + 1.0L;
  }
  return static_cast<std::int32_t>(rounded);
}

RandomStreams random_streams() { return {rand_seed, seed_b, seed_c}; }

void refresh_random_source() { check_staleness(); }
