#include "draw_block.h"

#include <cstring>

#include "vector_unit.h"

namespace {

// A block's lanes side by side, in the compiler's generic vectors: one
// instruction each on a 256-bit unit, two on a 128-bit one.
constexpr int kVectorLanes = 8;
constexpr int kLaneVectors = kBlockLanes / kVectorLanes;
using Lanes = std::int32_t __attribute__((vector_size(4 * kVectorLanes)));
using LaneFloats = float __attribute__((vector_size(4 * kVectorLanes)));
using Quad = std::int32_t __attribute__((vector_size(16)));
using QuadDoubles = double __attribute__((vector_size(32)));

static_assert(kBlockLanes % kVectorLanes == 0, "lanes fill whole vectors");

struct Stream {
  std::int32_t multiplier;
  std::int32_t modulus;
  float inverse_float;  // 1 / p, rounded to float
  double inverse;       // 1 / p, rounded to double
  // The map of j * kBlockSteps steps, s -> (s m^k + m + m^2 + ... + m^k) mod
  // p with k = j * kBlockSteps, that takes a block's first draw to lane j's.
  std::uint64_t lane_factor[kBlockLanes];
  std::uint64_t lane_offset[kBlockLanes];
};

constexpr Stream make_stream(std::int32_t multiplier, std::int32_t modulus) {
  Stream stream{multiplier, modulus, 1.0f / static_cast<float>(modulus),
                1.0 / modulus, {}, {}};
  std::uint64_t factor = 1, offset = 0;
  for (int k = 0; k < kBlockDraws; ++k) {
    if (k % kBlockSteps == 0) {
      stream.lane_factor[k / kBlockSteps] = factor;
      stream.lane_offset[k / kBlockSteps] = offset;
    }
    factor = factor * multiplier % modulus;
    offset = (offset + factor) % modulus;
  }
  return stream;
}

constexpr Stream kStreams[3] = {make_stream(706, 500009), make_stream(774, 600011),
                                make_stream(871, 765241)};

// One step of every lane, s -> (s + 1) m mod p. For s < p the product is
// below p m < 2^30, and its quotient by p at most m < 872. The quotient is
// estimated in float: the product, the reciprocal and their product each
// rounded once, so the estimate is within 872 * 3 * 2^-24 < 1/4000 of the
// true quotient, and its truncation is the true floor or one off it. The
// remainder is then within (-p, 2p) and one correction each way makes it
// exact.
[[gnu::always_inline]] inline void step_lanes(Lanes& states, const Stream& stream) {
  const Lanes product = (states + 1) * stream.multiplier;
  const Lanes quotient = __builtin_convertvector(
      __builtin_convertvector(product, LaneFloats) * stream.inverse_float, Lanes);
  Lanes rest = product - quotient * stream.modulus;
  rest += (rest >> 31) & stream.modulus;
  rest -= (rest >= stream.modulus) & stream.modulus;
  states = rest;
}

// The first draw takes one plain step, with the product wrapping at 32 bits
// as a draw's does; the lanes start from it through their jump maps.
[[gnu::always_inline]] inline void start_lanes(const Stream& stream, std::uint32_t state,
                                               Lanes (&lanes)[kLaneVectors]) {
  const std::uint64_t first_draw =
      ((state + 1u) * static_cast<std::uint32_t>(stream.multiplier)) %
      static_cast<std::uint32_t>(stream.modulus);
  for (int j = 0; j < kBlockLanes; ++j) {
    lanes[j / kVectorLanes][j % kVectorLanes] = static_cast<std::int32_t>(
        (first_draw * stream.lane_factor[j] + stream.lane_offset[j]) %
        static_cast<std::uint64_t>(stream.modulus));
  }
}

// Each lane steps along its own stretch of the block. A step waits on the
// one before through a long chain of multiplications and conversions, so the
// three streams' vectors step together, each chain filling the others' wait.
[[gnu::always_inline]] inline void fill_states(std::uint32_t first, std::uint32_t second,
                                               std::uint32_t third, DrawBlock* block) {
  Lanes lanes[3][kLaneVectors];
  start_lanes(kStreams[0], first, lanes[0]);
  start_lanes(kStreams[1], second, lanes[1]);
  start_lanes(kStreams[2], third, lanes[2]);
  for (int t = 0; t < kBlockSteps; ++t) {
    for (int s = 0; s < 3; ++s) {
      for (int v = 0; v < kLaneVectors; ++v) {
        if (t != 0) step_lanes(lanes[s][v], kStreams[s]);
        std::memcpy(block->states[s] + t * kBlockLanes + v * kVectorLanes, &lanes[s][v],
                    sizeof(Lanes));
      }
    }
  }
}

[[gnu::always_inline]] inline void add_quotients(const std::uint32_t* states,
                                                  double inverse, QuadDoubles& sum) {
  Quad quad;
  std::memcpy(&quad, states, sizeof quad);
  sum += __builtin_convertvector(quad, QuadDoubles) * inverse;
}

// The estimate of a draw's value: each quotient is formed as a product with a
// rounded reciprocal, within 2^-52 of its value; the two sums below 2 and 3
// add at most 2^-53 and 2^-52; the extended value itself lies within 2^-61 of
// the true sum. So the estimate of the sum is within 2^-48 of the extended
// sum, and unless that sum lies so close to an integer, both have the same
// whole part and their fractional parts differ by no more. The whole part is
// 0, 1 or 2, so taking it away is exact.
[[gnu::always_inline]] inline void fill_estimates(DrawBlock* block) {
  constexpr double e = kDrawValueError;
  for (int i = 0; i < kBlockDraws; i += 4) {
    QuadDoubles sum = {0, 0, 0, 0};  // 0 + q is q
    add_quotients(block->states[0] + i, kStreams[0].inverse, sum);
    add_quotients(block->states[1] + i, kStreams[1].inverse, sum);
    add_quotients(block->states[2] + i, kStreams[2].inverse, sum);
    const QuadDoubles value =
        sum - __builtin_convertvector(__builtin_convertvector(sum, Quad), QuadDoubles);
    const auto certain = (value > e) & (value < 1.0 - e);
    const QuadDoubles estimate = certain ? value : -1.0;
    // Slots i ... i + 3 are one step of four neighbouring lanes.
    const int step = i / kBlockLanes, lane = i % kBlockLanes;
    for (int k = 0; k < 4; ++k) {
      DrawBlock::Draw& draw = block->in_order[(lane + k) * kBlockSteps + step];
      draw.estimate = estimate[k];
      draw.first = block->states[0][i + k];
    }
  }
}

[[gnu::always_inline]] inline void fill_block(std::uint32_t first,
                                               std::uint32_t second,
                                               std::uint32_t third,
                                               DrawBlock* block) {
  fill_states(first, second, third, block);
  fill_estimates(block);
}

}  // namespace

#if TEST_SETS_AVX2_COPIES
TARGET_AVX2 void compute_draw_block_avx2(std::uint32_t first, std::uint32_t second,
                                         std::uint32_t third, DrawBlock* block) {
  fill_block(first, second, third, block);
}
#endif

void compute_draw_block(std::uint32_t first, std::uint32_t second,
                        std::uint32_t third, DrawBlock* block) {
#if TEST_SETS_AVX2_COPIES
  if (processor_has_avx2()) return compute_draw_block_avx2(first, second, third, block);
#endif
  fill_block(first, second, third, block);
}

void compute_draw_block_baseline(std::uint32_t first, std::uint32_t second,
                                 std::uint32_t third, DrawBlock* block) {
  fill_block(first, second, third, block);
}
