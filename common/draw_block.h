// A block of draws computed ahead, side by side: the three stream states each
// of the next kBlockDraws draws leaves, and a double-precision estimate of
// each draw's value with a proven error bound, from which most integer draws
// are decided without extended arithmetic.
//
// The streams do not depend on how their values are used, so a block needs
// nothing but the three states before it. The random source makes the draws
// one at a time from the block, in order.
#pragma once

#include <cfloat>
#include <cstdint>

// Every bound here and in draw_block.cc holds for double arithmetic that rounds
// each result once, to double. A compiler that evaluates doubles in a wider
// format (the x87 unit, on 32-bit x86 without SSE2) rounds twice or keeps
// excess bits, and the block could then decide a draw wrongly.
static_assert(FLT_EVAL_METHOD == 0,
              "doubles must be rounded to double at each step (32-bit x86: -msse2 -mfpmath=sse)");

constexpr int kBlockDraws = 512;

// The distance, in either direction, within which the estimate of a draw's
// value lies from its extended value (see draw_block.cc for the bound).
constexpr double kDrawValueError = 0x1p-48;

// Everything in draw order.
struct DrawBlock {
  // The estimate of the draw's value, or -1 where the value lies within
  // kDrawValueError of 0 or 1 and so cannot be told apart from its
  // neighbour: any n >= 1 then gives bounds that truncate apart.
  alignas(32) double estimate[kBlockDraws];
  // states[s][i]: stream s's state after draw i.
  alignas(32) std::uint32_t states[3][kBlockDraws];
};

// Bounds of a draw's value: the estimate minus and plus twice
// kDrawValueError. Both times any 32-bit n still fit 32 bits.
inline double lower_bound(double estimate) { return estimate - 2 * kDrawValueError; }
inline double upper_bound(double estimate) { return estimate + 2 * kDrawValueError; }

// random_below(n) of a draw from its estimate, where that decides it. The
// draw's value r lies more than 2^-48 inside its bounds, so the bounds times
// n, each rounded once to double, still lie below and above r * n rounded to
// extended precision (which is within n 2^-64 of r * n). Where both truncate
// to the same integer, so does the exact product.
inline bool decided_by_bounds(double estimate, std::int32_t n, std::int32_t* result) {
  const double scale = n;
  const auto low = static_cast<std::int32_t>(lower_bound(estimate) * scale);
  const auto high = static_cast<std::int32_t>(upper_bound(estimate) * scale);
  *result = low;
  return low == high;
}

// Decides draws first, first + 1, ... of block as random_below(n + i * step)
// for i = 0 ... count - 1 from their bounds, in order, into values, stopping
// at the first draw the bounds cannot decide; returns how many it decided.
// Needs n >= 1, step >= 0 and first + count <= kBlockDraws.
unsigned decide_draws(const DrawBlock& block, unsigned first, unsigned count, std::int32_t n,
                      std::int32_t step, std::int32_t* values);

// Fills block with the draws that follow the states first, second and third
// (as the random source holds them: first may lie above its modulus after a
// re-seed, but below 2^32 / 706). Uses the widest vector unit the processor
// has; every unit gives the same block.
void compute_draw_block(std::uint32_t first, std::uint32_t second,
                        std::uint32_t third, DrawBlock* block);

// The same on the baseline instruction set only, whatever the processor; for
// tests that compare the two.
void compute_draw_block_baseline(std::uint32_t first, std::uint32_t second,
                                 std::uint32_t third, DrawBlock* block);
