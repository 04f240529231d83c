#include "random_source.h"

#include <algorithm>

#include "draw_block.h"

std::uint32_t rand_seed = 0;

namespace random_source_internal {

DrawBlock block;
// kDropped once a re-seed has left seed_b and seed_c as the current states.
constexpr unsigned kDropped = kBlockDraws + 1;
unsigned block_next = kDropped;
std::uint32_t last_seed = 0;

}  // namespace random_source_internal

using namespace random_source_internal;

namespace {

// Before main, so before any draw or plan computes an Extended. (A call from
// inside the draws made the native ones several times slower.)
[[maybe_unused]] const bool extended_arithmetic_prepared = [] {
  prepare_extended_arithmetic();
  return true;
}();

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
// While draws are taken from the block, the second and third states live
// there, in the place of the last draw, and only the first (which a program
// may store to at any time) is kept up to date in rand_seed and last_seed.

void drop_draws_ahead() { block_next = kDropped; }

void take_states_from_block() {
  if (block_next == kDropped || block_next == 0) return;
  seed_b = block.states[1][block_next - 1];
  seed_c = block.states[2][block_next - 1];
}

// Makes the next draw the long way: the staleness check (which the first draw
// of all always takes, as its re-seed is pending), a new block where needed,
// then the first state as the draw leaves it. Returns the draw's place in the
// block.
int next_draw() {
  check_staleness();
  if (block_next >= kBlockDraws) {
    take_states_from_block();
    compute_draw_block(rand_seed, seed_b, seed_c, &block);
    block_next = 0;
  }
  const int draw = static_cast<int>(block_next++);
  rand_seed = last_seed = block.states[0][draw];
  return draw;
}

Extended exact_value_of(int draw) {
  return exact_value(block.states[0][draw], block.states[1][draw],
                     block.states[2][draw]);
}

}  // namespace

std::int32_t random_source_internal::random_below_long_way(std::int32_t n) {
  const int draw = next_draw();
  std::int32_t result;
  if (n >= 1 && decided_by_bounds(block.estimate[draw], n, &result)) return result;
  return static_cast<std::int32_t>(exact_value_of(draw) * static_cast<Extended>(n));
}

void random_below_series(std::int32_t n, std::int32_t step, std::int32_t count,
                         std::int32_t* values) {
  std::int32_t k = 0;
  while (k < count) {
    // A run from the block with no new seed stored, each draw decided by its
    // bounds; the bookkeeping is done once, at the end of the run.
    unsigned next = block_next;
    if (n >= 1 && next < kBlockDraws && rand_seed == last_seed) {
      const unsigned run = std::min<unsigned>(kBlockDraws - next, static_cast<unsigned>(count - k));
      const unsigned decided = decide_draws(block, next, run, n, step, values + k);
      if (decided != 0) {
        k += static_cast<std::int32_t>(decided);
        n += static_cast<std::int32_t>(decided) * step;
        next += decided;
        block_next = next;
        rand_seed = last_seed = block.states[0][next - 1];
      }
      if (k == count) return;
    }
    // A new block, a new seed, or a draw the bounds cannot decide.
    values[k++] = random_below(n);
    n += step;
  }
}

Extended random_real() { return exact_value_of(next_draw()); }

RandomStreams random_streams() {
  take_states_from_block();
  return {rand_seed, seed_b, seed_c};
}

void refresh_random_source() { check_staleness(); }
