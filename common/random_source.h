// The random source: every random choice of a run comes from here, in the
// order the plan makes its draws, and the sequence is exact to the bit.
//
// Three multiplicative congruential streams are normalised and added in 80-bit
// extended arithmetic; a fourth stream on the first state derives the other
// two states whenever a new seed has been stored.
#pragma once

#include <cassert>
#include <cstdint>

#include "common/draw_block.h"
#include "common/extended.h"

// State of the first stream. A program stores its seed here before the first
// draw; storing a new value at any time makes the next draw re-seed.
extern std::uint32_t rand_seed;

// The next real r with 0 <= r < 1.
Extended random_real();

// trunc(r * n) for the next r, the product rounded to extended precision:
// 0 ... n - 1 for n >= 1, and 0 for n = 0. Always consumes one draw.
inline std::int32_t random_below(std::int32_t n);

// values[i] := random_below(n + i * step) for i = 0 ... count - 1, in that
// order (step >= 0): the same draws as the calls one by one, made without
// their bookkeeping between.
void random_below_series(std::int32_t n, std::int32_t step, std::int32_t count,
                         std::int32_t* values);

// use(i, random_below(n + i * step)) for i = 0 ... count - 1, in that order
// (step >= 0). The draws are made a run at a time before their uses, so use
// must not draw.
template <typename Use>
void for_each_random_below(std::int32_t n, std::int32_t step, std::int32_t count, Use&& use);

// round_half_even (extended.h) rounds an Extended to an integer; it draws
// nothing.

// The random source's complete state: set back with set_random_state, it
// makes the draws that followed when random_state took it, whatever was drawn
// or stored in between.
struct RandomState {
  std::uint32_t first;  // rand_seed
  std::uint32_t second;
  std::uint32_t third;
  // rand_seed as the last draw left it: where rand_seed differs, a new seed
  // was stored and the next draw re-seeds.
  std::uint32_t first_as_drawn;
  // Set until the first draw of all, which re-seeds whatever rand_seed holds.
  bool reseed_pending;
  bool operator==(const RandomState&) const = default;
};
RandomState random_state();
void set_random_state(const RandomState& state);

// Draws made since the process started (random_below, random_real and the
// series alike; the seeding stream's steps inside a re-seed are not draws).
// Counted per block of draws, so the common draw pays nothing for it.
std::uint64_t random_draw_count();

// Re-seeds if a new seed was stored since the last draw, as every draw does
// first; for tests that look at the states a re-seed leaves.
void refresh_random_source();

// --- The common draw, inline ----------------------------------------------
//
// The plans make nearly all their draws through random_below, in tight loops.
// While the block of draws computed ahead lasts and no new seed has been
// stored, a draw is the next one of the block, decided by its bounds.

namespace random_source_internal {

// Everything the source holds besides rand_seed, which the programs store
// into, and the block of draws made ahead from its states. Where the second
// and third states live depends on next:
// - kNoBlock (no block since the last re-seed or set_random_state): in
//   second and third;
// - 0 (a block made, none of it drawn): in second and third too, the states
//   the block starts from;
// - 1 ... kBlockDraws (draws taken from the block): in the block, at
//   states[1][next - 1] and states[2][next - 1]; second and third are stale.
// The first state is always rand_seed (and the block's states[0][next - 1]
// as long as no new seed is stored).
// next and first_as_drawn, which every draw stores, are kept apart: stored
// side by side, the compiler joins the two stores into one vector store that
// the next draw's loads wait on, and a loop of draws takes twice as long.
struct Source {
  unsigned next;
  std::uint32_t second;
  std::uint32_t third;
  std::uint32_t first_as_drawn;
  bool reseed_pending;
  // Draws taken from the blocks before the current one.
  std::uint64_t draws_before_block;
};
constexpr unsigned kNoBlock = kBlockDraws + 1;
// The block stands apart from Source, and from rand_seed: as objects of
// their own, the compiler knows that storing the states a draw leaves does
// not change the block, and keeps the plans' loops of draws tight.
extern DrawBlock block;
extern Source source;

std::int32_t random_below_long_way(std::int32_t n);

}  // namespace random_source_internal

inline std::int32_t random_below(std::int32_t n) {
  using random_source_internal::block;
  using random_source_internal::source;
  const unsigned next = source.next;
  if (next < kBlockDraws && rand_seed == source.first_as_drawn && n >= 1) [[likely]] {
    std::int32_t result;
    if (decided_by_bounds(block.estimate[next], n, &result)) [[likely]] {
      source.next = next + 1;
      rand_seed = source.first_as_drawn = block.states[0][next];
      return result;
    }
  }
  return random_source_internal::random_below_long_way(n);
}

template <typename Use>
void for_each_random_below(std::int32_t n, std::int32_t step, std::int32_t count, Use&& use) {
  constexpr std::int32_t kRun = 256;
  std::int32_t values[kRun];
  for (std::int32_t done = 0; done < count;) {
    const std::int32_t run = count - done < kRun ? count - done : kRun;
    random_below_series(n + done * step, step, run, values);
    [[maybe_unused]] const std::uint32_t seed_after_run = rand_seed;
    [[maybe_unused]] const unsigned next_after_run = random_source_internal::source.next;
    for (std::int32_t i = 0; i < run; ++i) use(done + i, values[i]);
    // A draw in use would have moved the source on.
    assert(rand_seed == seed_after_run && random_source_internal::source.next == next_after_run);
    done += run;
  }
}
