// Fresh random instances of a program's problem for stress, all drawn from
// the random source on the user's seed (so a seed gives the same instances
// every time): first every size from the smallest the problem's writers
// take up to a dozen, several of each kind its plan builds; then instances
// as the plan draws them for its tests, test after test, their kinds and
// sizes its own. None larger than max_n is kept; with max_n a dozen or
// less, the small sizes go round again instead.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/test_set.h"

class FreshInstances {
 public:
  // program is one of the four; max_n at least 1.
  FreshInstances(const ProblemProfile& program, std::uint32_t seed, std::uint32_t max_n);

  // Writes the next count instances as a test file at path; those over
  // max_n are left out, so it may hold fewer. False with error when the
  // file cannot be written.
  bool write_next(const std::string& path, int count, std::string* error);

  // Whether the small sizes are still being drawn.
  bool small_sizes() const { return small_size_ <= small_last_; }

 private:
  void draw_one();

  const ProblemProfile& program_;
  std::uint32_t max_n_;
  std::uint32_t small_size_;
  std::uint32_t small_last_;
  int small_round_ = 0;
  int kind_ = 0;
  std::uint16_t plan_test_ = 1;
  std::uint16_t last_plan_test_;
};
