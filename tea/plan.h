// The sequence plan: each instance is a line of n positive integers built to
// sum to 2n - r with r drawn from 0 ... 4, so that one line in five has the
// degree sum of a tree on n vertices.
#pragma once

#include <cstdint>

namespace tea {

constexpr std::uint16_t kMaxSequenceLength = 1000;
// Largest number ever written; one position would need 999 of the line's
// increments to reach it.
constexpr std::uint16_t kMaxSequenceValue = 999;

// Draws n for test i and writes one sequence line.
void plan_instance(std::uint16_t test);

// Builds one sequence of length n (4 <= n <= 1000) and writes its line.
void write_sequence(std::uint16_t n);

}  // namespace tea
