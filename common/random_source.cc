#include "common/random_source.h"

#include <algorithm>
#include <cassert>

#include "common/draw_block.h"
#include "common/stream_constants.h"

std::uint32_t rand_seed = 0;

namespace random_source_internal {

DrawBlock block;
Source source = {.next = kNoBlock, .second = 0, .third = 0, .first_as_drawn = 0,
                 .reseed_pending = true, .draws_before_block = 0};

}  // namespace random_source_internal

using random_source_internal::block;
using random_source_internal::kNoBlock;
using random_source_internal::source;

namespace {

// Before main, so before any draw or plan computes an Extended. (A call from
// inside the draws made the native ones several times slower.)
[[maybe_unused]] const bool extended_arithmetic_prepared = [] {
  prepare_extended_arithmetic();
  return true;
}();

void reseed();

// Adds the draws taken from the current block to the count, as the block is
// about to be replaced or dropped.
inline void count_block_draws() {
  if (source.next <= kBlockDraws) source.draws_before_block += source.next;
}

// The staleness check both kinds of draw begin with. A draw of the seeding
// stream inside a re-seed can trigger a nested re-seed, because the re-seed
// has just reduced rand_seed below first_as_drawn; that nesting is part of
// the sequence.
inline void check_staleness() {
  if (source.reseed_pending || rand_seed != source.first_as_drawn) {
    source.reseed_pending = false;
    source.first_as_drawn = rand_seed;
    reseed();
  }
}

std::uint32_t seeding_draw(std::uint32_t limit) {
  check_staleness();
  rand_seed = stream_step(rand_seed, kSeedingStream);
  source.first_as_drawn = rand_seed;
  return limit != 0 ? rand_seed % limit : 0;
}

void reseed() {
  rand_seed %= kSeedingStream.modulus;
  const std::uint32_t x1 = seeding_draw(kSeedingDrawLimit);
  const std::uint32_t x2 = seeding_draw(kSeedingDrawLimit);
  source.second = (x1 * x2) % kDrawStreams[1].modulus;
  const std::uint32_t x3 = seeding_draw(kSeedingDrawLimit);
  const std::uint32_t x4 = seeding_draw(kSeedingDrawLimit);
  source.third = (x3 * x4) % kDrawStreams[2].modulus;
  // The block followed the states before: it is of no more use.
  count_block_draws();
  source.next = kNoBlock;
}

// The value of a draw from the three states it leaves: each quotient and each
// sum rounded to extended precision, the first two quotients added before the
// third. The sum lies in [0, 3), so taking away its whole part is exact.
Extended exact_value(std::uint32_t first, std::uint32_t second,
                     std::uint32_t third) {
  return fractional_part((quotient<kDrawStreams[0].modulus>(first) +
                          quotient<kDrawStreams[1].modulus>(second)) +
                         quotient<kDrawStreams[2].modulus>(third));
}

// Brings the second and third states from the block into source.second and
// source.third, where they are in the block (see Source); the block stays as
// it is.
void take_states_from_block() {
  assert(source.next <= kBlockDraws || source.next == kNoBlock);
  if (source.next == kNoBlock || source.next == 0) return;
  source.second = block.states[1][source.next - 1];
  source.third = block.states[2][source.next - 1];
}

// Makes the next draw the long way: the staleness check (which the first draw
// of all always takes, as its re-seed is pending), a new block where needed,
// then the first state as the draw leaves it. Returns the draw's place in the
// block.
int next_draw() {
  check_staleness();
  if (source.next >= kBlockDraws) {
    take_states_from_block();
    count_block_draws();
    compute_draw_block(rand_seed, source.second, source.third, &block);
    source.next = 0;
  }
  const int draw = static_cast<int>(source.next++);
  rand_seed = source.first_as_drawn = block.states[0][draw];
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
  assert(step >= 0 && count >= 0);
  std::int32_t k = 0;
  while (k < count) {
    // A run from the block with no new seed stored, each draw decided by its
    // bounds; the bookkeeping is done once, at the end of the run.
    unsigned next = source.next;
    if (n >= 1 && next < kBlockDraws && rand_seed == source.first_as_drawn) {
      const unsigned run = std::min<unsigned>(kBlockDraws - next, static_cast<unsigned>(count - k));
      const unsigned decided = decide_draws(block, next, run, n, step, values + k);
      if (decided != 0) {
        k += static_cast<std::int32_t>(decided);
        n += static_cast<std::int32_t>(decided) * step;
        next += decided;
        source.next = next;
        rand_seed = source.first_as_drawn = block.states[0][next - 1];
      }
      if (k == count) return;
    }
    // A new block, a new seed, or a draw the bounds cannot decide.
    values[k++] = random_below(n);
    n += step;
  }
}

Extended random_real() { return exact_value_of(next_draw()); }

RandomState random_state() {
  take_states_from_block();
  return {rand_seed, source.second, source.third, source.first_as_drawn, source.reseed_pending};
}

void set_random_state(const RandomState& state) {
  rand_seed = state.first;
  source.second = state.second;
  source.third = state.third;
  source.first_as_drawn = state.first_as_drawn;
  source.reseed_pending = state.reseed_pending;
  // The next draw makes a block from these states: a block depends on
  // nothing else, so its draws are those the saved block would have given.
  count_block_draws();
  source.next = kNoBlock;
}

std::uint64_t random_draw_count() {
  return source.draws_before_block + (source.next <= kBlockDraws ? source.next : 0);
}

void refresh_random_source() { check_staleness(); }
