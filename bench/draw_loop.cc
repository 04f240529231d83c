// The reference cost of a program's draws: N draws made the plain way, one
// state step per stream and three extended divisions each, scaled and
// truncated as random_below is defined. It stands apart from the project's
// own random source, which computes draws ahead, so that the floor it gives
// does not move when the source gets faster.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "common/stream_constants.h"

namespace {

std::uint32_t first = 277207, second = 369322, third = 212192;

inline long double plain_draw() {
  first = stream_step(first, kDrawStreams[0]);
  second = stream_step(second, kDrawStreams[1]);
  third = stream_step(third, kDrawStreams[2]);
  const long double sum = (static_cast<long double>(first) / kDrawStreams[0].modulus +
                           static_cast<long double>(second) / kDrawStreams[1].modulus) +
                          static_cast<long double>(third) / kDrawStreams[2].modulus;
  return sum - static_cast<long double>(static_cast<int>(sum));
}

}  // namespace

int main(int argc, char** argv) {
  const long long draws = argc > 1 ? std::atoll(argv[1]) : 0;
  std::int64_t sum = 0;
  for (long long k = 0; k < draws; ++k) {
    sum += static_cast<std::int32_t>(plain_draw() * 400.0L);
  }
  // Printing the sum keeps the loop from being optimised away.
  std::printf("%lld draws, sum %lld\n", draws, static_cast<long long>(sum));
}
