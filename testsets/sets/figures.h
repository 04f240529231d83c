// What one test of a set holds, in figures: its instance count, the bytes of
// its two files, the smallest and largest instance size n, and how many
// instances answer YES and NO; and the same summed over a set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "judge/input_format.h"

struct TestFigures {
  int test = 0;  // 1 ... 72; 0 for a set's totals
  std::uint64_t instances = 0;
  std::uint64_t input_bytes = 0;
  std::uint64_t answer_bytes = 0;
  // The vertex count of a graph line, the count of values of a sequence
  // line. Both 0 when there are no instances.
  std::uint32_t smallest_n = 0;
  std::uint32_t largest_n = 0;
  std::uint64_t yes = 0;
  std::uint64_t no = 0;
};

// The figures of test, from the whole of its input file (as a plan writes
// it: the count line, then one line per instance) and its answer file.
TestFigures figures_of_test(int test, std::string_view input, std::string_view answers,
                            InputFormat::Shape shape);

// The tests' figures summed, n over all of them.
TestFigures total_of(const std::vector<TestFigures>& tests);

// One line that tells what the test holds, for a judge's description file:
// "wheel test 7: 12 instances, n 40 ... 397, 10 YES (83%) and 2 NO".
std::string test_description(std::string_view program, const TestFigures& figures);
