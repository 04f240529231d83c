#include "common/draw_block.h"

#include <cassert>
#include <cstring>

#include "common/stream_constants.h"
#include "common/vector_unit.h"

#if TEST_SETS_AVX2_COPIES
#include <immintrin.h>
#endif

namespace {

// Sixteen lanes side by side: lane j holds draws j, j + 16, j + 32, ..., so
// that each step of the lanes makes sixteen consecutive draws. The states are
// held as doubles, four to one of the compiler's generic vectors (one
// instruction each on a 256-bit unit, two on a 128-bit one); every value in
// them is an integer below 2^53, so the arithmetic on them is exact.
constexpr int kLanes = 16;
constexpr int kQuads = kLanes / 4;
constexpr int kSteps = kBlockDraws / kLanes;
using Quad = std::int32_t __attribute__((vector_size(16)));
using QuadDoubles = double __attribute__((vector_size(32)));

struct Stream {
  std::uint32_t multiplier;
  std::uint32_t modulus;
  // The map of kLanes steps, s -> (s m^k + m + m^2 + ... + m^k) mod p with
  // k = kLanes, that takes a lane from one of its draws to the next.
  double lane_factor;
  double lane_offset;
  double inverse;  // 1 / p, rounded
};

constexpr Stream make_stream(std::uint32_t multiplier, std::uint32_t modulus) {
  std::uint64_t factor = 1, offset = 0;
  for (int k = 0; k < kLanes; ++k) {
    factor = factor * multiplier % modulus;
    offset = (offset + factor) % modulus;
  }
  return {multiplier, modulus, static_cast<double>(factor), static_cast<double>(offset),
          1.0 / modulus};
}

constexpr Stream kStreams[3] = {make_stream(kDrawStreams[0].multiplier, kDrawStreams[0].modulus),
                                make_stream(kDrawStreams[1].multiplier, kDrawStreams[1].modulus),
                                make_stream(kDrawStreams[2].multiplier, kDrawStreams[2].modulus)};

// One plain step, the product wrapping at 32 bits as a draw's does.
inline std::uint32_t plain_step(std::uint32_t state, const Stream& stream) {
  return ((state + 1u) * stream.multiplier) % stream.modulus;
}

// Adding and taking away 1.5 * 2^52 rounds a double in [0, 2^51) to the
// nearest integer, exactly: the sum's last place is 1 there.
constexpr double kRoundingShift = 0x1.8p52;

[[gnu::always_inline]] inline void round_to_integer(QuadDoubles& x) {
  x = (x + kRoundingShift) - kRoundingShift;
}

// One step of four lanes: s -> (s a + c) mod p. With s, a < p < 2^20 the
// product x is below 2^40, exact. Its quotient by p, formed with the rounded
// reciprocal, lies within 2^-30 of x / p, whose fraction is a multiple of 1 / p
// (at least 2^-19.6) and so at most 1 - 1 / p. Raised by 2^-21, it therefore
// has the same whole part as x / p and a fraction strictly between 0 and 1;
// lowered by a half and rounded to the nearest integer, it gives that whole
// part, the true quotient, and the remainder is exact with no correction.
constexpr double kQuotientLift = 0x1p-21 - 0.5;

[[gnu::always_inline]] inline void step_quad(QuadDoubles& states, const Stream& stream) {
  const QuadDoubles x = states * stream.lane_factor + stream.lane_offset;
  QuadDoubles quotient = x * stream.inverse + kQuotientLift;
  round_to_integer(quotient);
  states = x - quotient * static_cast<double>(stream.modulus);
}

#if TEST_SETS_AVX2_COPIES
// The same with each product and sum rounded once instead of twice: the
// product and the remainder are exact either way and the quotient only
// closer, so both give the same states. Inlined only into the routine that
// flattens it in.
TARGET_AVX2_FMA inline void step_quad_fused(QuadDoubles& states, const Stream& stream) {
  const __m256d x = _mm256_fmadd_pd(states, _mm256_set1_pd(stream.lane_factor),
                                    _mm256_set1_pd(stream.lane_offset));
  QuadDoubles quotient =
      _mm256_fmadd_pd(x, _mm256_set1_pd(stream.inverse), _mm256_set1_pd(kQuotientLift));
  round_to_integer(quotient);
  states = _mm256_fnmadd_pd(quotient, _mm256_set1_pd(stream.modulus), x);
}
#endif

[[gnu::always_inline]] inline void store_states(const QuadDoubles& states,
                                                std::uint32_t* to) {
  const Quad whole = __builtin_convertvector(states, Quad);
  std::memcpy(to, &whole, sizeof whole);
}

// The estimate of a draw's value: each quotient is formed as a product with a
// rounded reciprocal, within 2^-52 of its value; the two sums below 2 and 3
// add at most 2^-53 and 2^-52; the extended value itself lies within 2^-61 of
// the true sum. So the estimate of the sum is within 2^-48 of the extended
// sum, and unless that sum lies so close to an integer, both have the same
// whole part and their fractional parts differ by no more. The whole part is
// 0, 1 or 2, so taking it away is exact.
[[gnu::always_inline]] inline void store_estimates(const QuadDoubles& first,
                                                   const QuadDoubles& second,
                                                   const QuadDoubles& third, double* to) {
  constexpr double e = kDrawValueError;
  const QuadDoubles sum = (first * kStreams[0].inverse + second * kStreams[1].inverse) +
                          third * kStreams[2].inverse;
  QuadDoubles nearest = sum;
  round_to_integer(nearest);
  const QuadDoubles value = sum - (nearest > sum ? nearest - 1.0 : nearest);
  const QuadDoubles estimate = ((value > e) & (value < 1.0 - e)) ? value : -1.0;
  std::memcpy(to, &estimate, sizeof estimate);
}

template <bool kFused>
inline void fill_block(std::uint32_t first, std::uint32_t second, std::uint32_t third,
                       DrawBlock* block) {
  // The first kLanes draws plainly, one after the other; a fresh re-seed may
  // leave the first state above its modulus.
  std::uint32_t state[3] = {first, second, third};
  QuadDoubles lanes[3][kQuads];
  for (int j = 0; j < kLanes; ++j) {
    for (int s = 0; s < 3; ++s) {
      state[s] = plain_step(state[s], kStreams[s]);
      lanes[s][j / 4][j % 4] = state[s];
    }
  }
  for (int t = 0; t < kSteps; ++t) {
    if (t != 0) {
      for (int q = 0; q < kQuads; ++q) {
        for (int s = 0; s < 3; ++s) {
          if constexpr (kFused) {
#if TEST_SETS_AVX2_COPIES
            step_quad_fused(lanes[s][q], kStreams[s]);
#endif
          } else {
            step_quad(lanes[s][q], kStreams[s]);
          }
        }
      }
    }
    for (int q = 0; q < kQuads; ++q) {
      const int draw = t * kLanes + q * 4;
      for (int s = 0; s < 3; ++s) store_states(lanes[s][q], block->states[s] + draw);
      store_estimates(lanes[0][q], lanes[1][q], lanes[2][q], block->estimate + draw);
    }
  }
}

// Four draws at a time while all four are decided (the products truncated
// as static_cast does: toward zero, and within 32 bits), then one at a time.
// Compiled once for each vector unit (decide_draws picks the copy).
[[gnu::always_inline]] inline unsigned decide_draws_on_this_unit(const DrawBlock& block,
                                                         unsigned first, unsigned count,
                                                         std::int32_t n, std::int32_t step,
                                                         std::int32_t* values) {
  unsigned k = 0;
  double scale = n;
  const double scale_step = step;
  for (; k + 4 <= count; k += 4) {
    QuadDoubles estimates;
    std::memcpy(&estimates, block.estimate + first + k, sizeof estimates);
    const QuadDoubles scales = {scale, scale + scale_step, scale + 2 * scale_step,
                                scale + 3 * scale_step};
    const Quad low = __builtin_convertvector((estimates - 2 * kDrawValueError) * scales, Quad);
    const Quad high = __builtin_convertvector((estimates + 2 * kDrawValueError) * scales, Quad);
    std::uint64_t differ[2];
    const Quad difference = low ^ high;
    std::memcpy(differ, &difference, sizeof differ);
    if ((differ[0] | differ[1]) != 0) break;
    std::memcpy(values + k, &low, sizeof low);
    scale += 4 * scale_step;
  }
  for (std::int32_t at = n + static_cast<std::int32_t>(k) * step; k < count; ++k, at += step) {
    if (!decided_by_bounds(block.estimate[first + k], at, &values[k])) break;
  }
  return k;
}

}  // namespace

#if TEST_SETS_AVX2_COPIES
TARGET_AVX2 unsigned decide_draws_avx2(const DrawBlock& block, unsigned first, unsigned count,
                                       std::int32_t n, std::int32_t step, std::int32_t* values) {
  return decide_draws_on_this_unit(block, first, count, n, step, values);
}
#endif

unsigned decide_draws(const DrawBlock& block, unsigned first, unsigned count, std::int32_t n,
                      std::int32_t step, std::int32_t* values) {
  assert(n >= 1 && step >= 0);
  assert(first <= kBlockDraws && count <= kBlockDraws - first);  // inside the block
#if TEST_SETS_AVX2_COPIES
  if (processor_has_avx2()) return decide_draws_avx2(block, first, count, n, step, values);
#endif
  return decide_draws_on_this_unit(block, first, count, n, step, values);
}

#if TEST_SETS_AVX2_COPIES
TARGET_AVX2_FMA [[gnu::flatten]] void compute_draw_block_avx2(std::uint32_t first, std::uint32_t second,
                                             std::uint32_t third, DrawBlock* block) {
  fill_block<true>(first, second, third, block);
}
#endif

void compute_draw_block(std::uint32_t first, std::uint32_t second,
                        std::uint32_t third, DrawBlock* block) {
  // The lanes' arithmetic is exact for these states only.
  assert(first < (std::uint64_t{1} << 32) / kDrawStreams[0].multiplier);
  assert(second < kDrawStreams[1].modulus && third < kDrawStreams[2].modulus);
#if TEST_SETS_AVX2_COPIES
  if (processor_has_avx2_fma()) return compute_draw_block_avx2(first, second, third, block);
#endif
  fill_block<false>(first, second, third, block);
}

void compute_draw_block_baseline(std::uint32_t first, std::uint32_t second,
                                 std::uint32_t third, DrawBlock* block) {
  fill_block<false>(first, second, third, block);
}
