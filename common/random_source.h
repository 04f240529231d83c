// The random source: every random choice of a run comes from here, in the
// order the plan makes its draws, and the sequence is exact to the bit.
//
// Three multiplicative congruential streams are normalised and added in 80-bit
// extended arithmetic; a fourth stream on the first state derives the other
// two states whenever a new seed has been stored.
#pragma once

#include <cstdint>

#include "extended.h"

// State of the first stream. A program stores its seed here before the first
// draw; storing a new value at any time makes the next draw re-seed.
extern std::uint32_t rand_seed;

// The next real r with 0 <= r < 1.
Extended random_real();

// trunc(r * n) for the next r, the product rounded to extended precision:
// 0 ... n - 1 for n >= 1, and 0 for n = 0. Always consumes one draw.
std::int32_t random_below(std::int32_t n);

// round_half_even (extended.h) rounds an Extended to an integer; it draws
// nothing.

// The three stream states as they are now; for tests that check the re-seed.
struct RandomStreams {
  std::uint32_t first;
  std::uint32_t second;
  std::uint32_t third;
};
RandomStreams random_streams();

// Re-seeds if a new seed was stored since the last draw, as every draw does
// first; for tests that look at the states a re-seed leaves.
void refresh_random_source();
