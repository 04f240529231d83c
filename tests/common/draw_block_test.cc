#include "common/draw_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "common/extended.h"
#include "common/stream_constants.h"

namespace {

std::uint32_t plain_step(std::uint32_t state, int stream) {
  return stream_step(state, kDrawStreams[stream]);
}

#if !TEST_SETS_INTEGER_EXTENDED
long double plain_value(const std::uint32_t (&states)[3]) {
  return fractional_part((quotient<kDrawStreams[0].modulus>(states[0]) +
                          quotient<kDrawStreams[1].modulus>(states[1])) +
                         quotient<kDrawStreams[2].modulus>(states[2]));
}
#endif

// Checks a block against the draws made one by one from the same states:
// every state, and bounds that hold each draw's extended value strictly
// inside them (or say they cannot). The bounds are compared where the
// extended value is a long double; they are plain double arithmetic, the
// same everywhere, and random_below's own test checks their use on every
// path.
void expect_plain_draws(std::uint32_t first, std::uint32_t second, std::uint32_t third,
                        const DrawBlock& block) {
  std::uint32_t states[3] = {first, second, third};
  for (int draw = 0; draw < kBlockDraws; ++draw) {
    for (int s = 0; s < 3; ++s) {
      states[s] = plain_step(states[s], s);
      ASSERT_EQ(block.states[s][draw], states[s]) << "stream " << s << ", draw " << draw << " from "
                                                  << first << " " << second << " " << third;
    }
    const double estimate = block.estimate[draw];
    if (estimate == -1.0) continue;
    const double lower = lower_bound(estimate), upper = upper_bound(estimate);
    ASSERT_LT(upper - lower, 5 * kDrawValueError);
#if !TEST_SETS_INTEGER_EXTENDED
    const long double value = plain_value(states);
    ASSERT_LT(static_cast<long double>(lower), value) << "draw " << draw;
    ASSERT_GT(static_cast<long double>(upper), value) << "draw " << draw;
#endif
  }
}

// The state a step takes to target: target / m - 1 mod p (the moduli are
// prime).
std::uint32_t state_before(std::uint32_t target, int stream) {
  const std::uint64_t m = kDrawStreams[stream].multiplier, p = kDrawStreams[stream].modulus;
  std::uint64_t inverse = 1;
  for (std::uint64_t base = m, e = p - 2; e != 0; e >>= 1, base = base * base % p) {
    if (e & 1) inverse = inverse * base % p;
  }
  return static_cast<std::uint32_t>((target * inverse % p + p - 1) % p);
}

bool same_blocks(const DrawBlock& a, const DrawBlock& b) {
  return std::memcmp(a.states, b.states, sizeof a.states) == 0 &&
         std::memcmp(a.estimate, b.estimate, sizeof a.estimate) == 0;
}

// The states at the edges of each stream's range, where a lane's product or
// its estimated quotient could go one off, and the first state a re-seed can
// leave above its modulus.
TEST(DrawBlock, MatchesPlainDrawsFromEdgeStates) {
  const std::uint32_t starts[][3] = {
      {0, 0, 0},       {500008, 600010, 765240}, {500007, 600009, 765239},
      {1000002, 1, 2}, {500009, 600010, 0},      {277207, 369322, 212192},
  };
  auto block = std::make_unique<DrawBlock>();
  for (const auto& start : starts) {
    compute_draw_block(start[0], start[1], start[2], block.get());
    expect_plain_draws(start[0], start[1], start[2], *block);
  }
}

// A draw that leaves every state at 0 has the value 0, which no estimate can
// tell from the value just below 1: its estimate must say so.
TEST(DrawBlock, MarksAValueAtAnIntegerAsUndecided) {
  auto block = std::make_unique<DrawBlock>();
  compute_draw_block(state_before(0, 0), state_before(0, 1), state_before(0, 2), block.get());
  EXPECT_EQ(block->states[0][0] + block->states[1][0] + block->states[2][0], 0u);
  EXPECT_EQ(block->estimate[0], -1.0);
  expect_plain_draws(state_before(0, 0), state_before(0, 1), state_before(0, 2), *block);
}

// Every state of each stream as the state before a lane's step (the first
// lane's first step, which starts from the block's first draw and makes the
// draw sixteen on), and the widest vector unit against the baseline one bit
// for bit.
TEST(DrawBlock, MatchesPlainDrawsAndTheBaselineUnitEverywhere) {
  auto block = std::make_unique<DrawBlock>();
  auto baseline = std::make_unique<DrawBlock>();
  for (std::uint32_t target = 0; target < kDrawStreams[2].modulus; ++target) {
    std::uint32_t before[3];
    for (int s = 0; s < 3; ++s) before[s] = state_before(target % kDrawStreams[s].modulus, s);
    compute_draw_block(before[0], before[1], before[2], block.get());
    for (int s = 0; s < 3; ++s) {
      const std::uint32_t state = target % kDrawStreams[s].modulus;
      ASSERT_EQ(block->states[s][0], state);
      std::uint32_t later = state;
      for (int k = 0; k < 16; ++k) later = plain_step(later, s);
      ASSERT_EQ(block->states[s][16], later) << "stream " << s << " from " << state;
    }
    if (target % 37 != 0) continue;
    compute_draw_block_baseline(before[0], before[1], before[2], baseline.get());
    ASSERT_TRUE(same_blocks(*block, *baseline))
        << "from " << before[0] << " " << before[1] << " " << before[2];
    if (target % (37 * 64) == 0) expect_plain_draws(before[0], before[1], before[2], *block);
  }
}

// The block's rounding to integers and its bounds need each double result
// rounded once, to double, also after the x87 unit is set to its full
// precision for the extended arithmetic (32-bit x86 would otherwise compute
// doubles there).
TEST(DrawBlock, DoubleArithmeticRoundsOnceToDouble) {
  prepare_extended_arithmetic();
  volatile double three_quarters = 0.75, one = 1, half_ulp = 0x1p-53;
  EXPECT_EQ((three_quarters + 0x1.8p52) - 0x1.8p52, 1.0);
  // Two ties to even, each back to 1; kept wider, they would add up to 2^-52.
  EXPECT_EQ(one + half_ulp + half_ulp, 1.0);
}

}  // namespace
