// The constants of the random source's streams, defined once for the random
// source, the draw block, the tests and the benchmarks. Each stream steps as
// state := ((state + 1) * multiplier) mod modulus, the product wrapping at
// 32 bits.
#pragma once

#include <cstdint>

struct StreamConstants {
  std::uint32_t multiplier;
  std::uint32_t modulus;
};

// The three streams whose normalised states, added, make a draw's value.
constexpr StreamConstants kDrawStreams[3] = {{706, 500009}, {774, 600011}, {871, 765241}};

// The stream that runs on the first state when a new seed is stored, and
// derives the second and third states from four of its draws, each taken
// modulo kSeedingDrawLimit.
constexpr StreamConstants kSeedingStream = {998, 1000003};
constexpr std::uint32_t kSeedingDrawLimit = 65000;

// One step of a stream.
constexpr std::uint32_t stream_step(std::uint32_t state, StreamConstants stream) {
  return ((state + 1u) * stream.multiplier) % stream.modulus;
}
