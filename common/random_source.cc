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
void drop_draws_ahead();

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
  drop_draws_ahead();
}

// The value of a draw from the three states it leaves: each quotient and each
// sum rounded to extended precision, the first two quotients added before the
// third. The sum lies in [0, 3), so taking away its whole part is exact.
Extended exact_value(std::uint32_t first, std::uint32_t second,
                     std::uint32_t third) {
  return fractional_part((quotient<500009>(first) + quotient<600011>(second)) +
                         quotient<765241>(third));
}

// --- Draws computed ahead ----------------------------------------------------
//
// The streams do not depend on how their values are used, so the states of the
// next kAhead draws are computed in one go. k steps of a stream are one affine
// map s -> (s m^k + (m + m^2 + ... + m^k)) mod p, so kLanes states come from
// one state side by side instead of each waiting on the one before.
//
// Each draw also gets a double-precision estimate of its value, from which
// random_below decides its integer without the extended divisions whenever the
// estimate's error bound allows, and falls back to the exact value otherwise.
// The bound: each quotient is formed as a product with a rounded reciprocal,
// within 2^-52 of its value; the two sums below 2 and 3 add at most 2^-53 and
// 2^-52; the extended value itself lies within 2^-61 of the true sum. So the
// estimate of the sum is within kValueError = 2^-48 of the extended sum, and
// unless that sum lies so close to an integer, both have the same whole part
// and their fractional parts differ by no more.

constexpr int kAhead = 256;
constexpr int kLanes = 8;
constexpr double kValueError = 0x1p-48;

struct Stream {
  std::uint32_t multiplier;
  std::uint32_t modulus;
  std::uint64_t jump_factor[kLanes + 1];  // m^k mod p
  std::uint64_t jump_offset[kLanes + 1];  // (m + m^2 + ... + m^k) mod p
  double inverse;                         // 1 / p, rounded
};

constexpr Stream make_stream(std::uint32_t multiplier, std::uint32_t modulus) {
  Stream stream{multiplier, modulus, {1}, {0}, 1.0 / modulus};
  for (int k = 1; k <= kLanes; ++k) {
    stream.jump_factor[k] = stream.jump_factor[k - 1] * multiplier % modulus;
    stream.jump_offset[k] =
        (stream.jump_offset[k - 1] + stream.jump_factor[k]) % modulus;
  }
  return stream;
}

constexpr Stream kStreams[3] = {make_stream(706, 500009), make_stream(774, 600011),
                                make_stream(871, 765241)};

struct DrawsAhead {
  // states[s][i]: stream s's state after draw i. One lane's worth of slack.
  std::uint32_t states[3][kAhead + kLanes];
  // Bounds of draw i's value: the estimate minus and plus twice its error
  // bound, or -1 and 0 where the sum is too close to an integer to call (any
  // n >= 1 then gives bounds that truncate apart). Both times any 32-bit n
  // still fit 32 bits.
  double lower[kAhead];
  double upper[kAhead];
  int next;
  int count;
};

DrawsAhead ahead;

void drop_draws_ahead() { ahead.next = ahead.count = 0; }

// states[0] takes one plain step from the current state, which a fresh
// re-seed may leave above the modulus; the maps go on from there, the lanes of
// each group computed from the last state of the group before.
template <int kStream>
void advance_stream(std::uint32_t state, std::uint32_t* states) {
  constexpr Stream stream = kStreams[kStream];
  std::uint64_t from = step(state, stream.multiplier, stream.modulus);
  states[0] = static_cast<std::uint32_t>(from);
  for (int i = 1; i < kAhead; i += kLanes) {
    std::uint64_t lane[kLanes];
    for (int k = 0; k < kLanes; ++k) {
      lane[k] = (from * stream.jump_factor[k + 1] + stream.jump_offset[k + 1]) %
                stream.modulus;
      states[i + k] = static_cast<std::uint32_t>(lane[k]);
    }
    from = lane[kLanes - 1];
  }
}

void compute_draws_ahead() {
  advance_stream<0>(rand_seed, ahead.states[0]);
  advance_stream<1>(seed_b, ahead.states[1]);
  advance_stream<2>(seed_c, ahead.states[2]);
  for (int i = 0; i < kAhead; ++i) {
    const double sum = static_cast<double>(ahead.states[0][i]) * kStreams[0].inverse +
                       static_cast<double>(ahead.states[1][i]) * kStreams[1].inverse +
                       static_cast<double>(ahead.states[2][i]) * kStreams[2].inverse;
    // Exact: the whole part is 0, 1 or 2, and truncation is the floor here.
    const double value = sum - static_cast<double>(static_cast<int>(sum));
    const bool certain = value > kValueError && value < 1.0 - kValueError;
    ahead.lower[i] = certain ? value - 2 * kValueError : -1.0;
    ahead.upper[i] = certain ? value + 2 * kValueError : 0.0;
  }
  ahead.next = 0;
  ahead.count = kAhead;
}

// Makes the next draw: the staleness check, then the three states as the draw
// leaves them. Returns the draw's index in ahead.
inline int next_draw() {
  check_staleness();
  if (ahead.next == ahead.count) compute_draws_ahead();
  const int i = ahead.next++;
  rand_seed = last_seed = ahead.states[0][i];
  seed_b = ahead.states[1][i];
  seed_c = ahead.states[2][i];
  return i;
}

}  // namespace

Extended random_real() {
  const int i = next_draw();
  return exact_value(ahead.states[0][i], ahead.states[1][i], ahead.states[2][i]);
}

std::int32_t random_below(std::int32_t n) {
  const int i = next_draw();
  // The value r lies more than 2^-48 inside its bounds, so the bounds times n,
  // each rounded once to double, still lie below and above r * n rounded to
  // extended precision (which is within n 2^-64 of r * n). Where both
  // truncate to the same integer, so does the exact product.
  if (n >= 1) {
    const auto low = static_cast<std::int32_t>(ahead.lower[i] * n);
    const auto high = static_cast<std::int32_t>(ahead.upper[i] * n);
    if (low == high) return low;
  }
  const Extended exact =
      exact_value(ahead.states[0][i], ahead.states[1][i], ahead.states[2][i]);
  return static_cast<std::int32_t>(exact * static_cast<Extended>(n));
}

RandomStreams random_streams() { return {rand_seed, seed_b, seed_c}; }

void refresh_random_source() { check_staleness(); }
