// The reference cost of a program's draws: N draws made the plain way, one
// state step per stream and three extended divisions each, scaled and
// truncated as random_below is defined. It stands apart from the project's
// own random source, which computes draws ahead, so that the floor it gives
// does not move when the source gets faster.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

std::uint32_t first = 277207, second = 369322, third = 212192;

inline std::uint32_t step(std::uint32_t state, std::uint32_t multiplier,
                          std::uint32_t modulus) {
  return ((state + 1u) * multiplier) % modulus;
}

inline long double plain_draw() {
  first = step(first, 706, 500009);
  second = step(second, 774, 600011);
  third = step(third, 871, 765241);
  const long double sum = (static_cast<long double>(first) / 500009.0L +
                           static_cast<long double>(second) / 600011.0L) +
                          static_cast<long double>(third) / 765241.0L;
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
