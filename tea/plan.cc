/*
 * Fills a shared 1-based buffer with ones, scatters about n random increments over evenly spaced
 * positions, then caps and writes the line. Each call resets the entries it uses.
 */
#include "tea/plan.h"

#include "common/random_source.h"
#include "common/test_set.h"
namespace tea {
namespace {

std::uint16_t sequence[kMaxSequenceLength + 1];

}  // namespace

void plan_instance(std::uint16_t test) {
  const std::uint16_t base = 13 * test;
  // Test 1 draws n from 13 ... 1000, test 72 from 936 ... 1000.
  const auto n = static_cast<std::uint16_t>(base + random_below(1001 - base));
  write_sequence(n);
}

void write_sequence(std::uint16_t n) {
  for (std::uint16_t k = 1; k <= n; ++k) sequence[k] = 1;
  const auto spacing = static_cast<std::uint16_t>(random_below(4) + 1);
  const auto shortfall = static_cast<std::uint16_t>(random_below(5));
  // Needs n >= 4, or a larger shortfall would wrap the unsigned result.
  const auto increments = static_cast<std::uint16_t>(n - shortfall);
  // Only every spacing-th position, from the first on, takes weight.
  const std::uint16_t positions = n / spacing;
  for_each_random_below(positions, 0, increments, [spacing](std::int32_t, std::int32_t p) {
    // The index stays within n: for n = 10 and spacing 3 it is 1, 4 or 7.
    ++sequence[spacing * static_cast<std::uint16_t>(p) + 1];
  });
  for (std::uint16_t k = 1; k <= n; ++k) {
    if (sequence[k] > kMaxSequenceValue) sequence[k] = kMaxSequenceValue;
  }
  if (n >= 1) write_ints_with_blanks(test_input_file, &sequence[1], n - 1u);
  write_int(test_input_file, sequence[n]);
  end_line(test_input_file);
  finish_write(test_input_file);
}

}  // namespace tea
