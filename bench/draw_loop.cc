// The bare cost of a program's draws: N draws of the exact extended random
// source, each scaled and truncated as random_below does, and nothing else.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "random_source.h"

int main(int argc, char** argv) {
  const long long draws = argc > 1 ? std::atoll(argv[1]) : 0;
  rand_seed = 87654321;
  std::int64_t sum = 0;
  for (long long k = 0; k < draws; ++k) {
    sum += static_cast<std::int32_t>(random_real() * static_cast<Extended>(400));
  }
  // Printing the sum keeps the loop from being optimised away.
  std::printf("%lld draws, sum %lld\n", draws, static_cast<long long>(sum));
}
