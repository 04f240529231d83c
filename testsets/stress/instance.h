// One instance of a problem as its line holds it, for stress: the numbers of
// the line (a graph's vertex count, then its endpoints; a sequence's
// values), read from a test file's line and written back as a one-instance
// test file in the programs' own form (a count line, the instance line, CR
// LF ends) or with LF ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "judge/input_format.h"
#include "testsets/inputs/line_ends.h"

struct Instance {
  std::vector<std::uint32_t> numbers;
};

// The numbers of line (without its line end).
Instance instance_from_line(std::string_view line);

// The instance lines of a test file's text (its count line left out).
std::vector<std::string_view> instance_lines(std::string_view text);

// "n a b ..." or "d1 d2 ...", without a line end.
std::string instance_line(const Instance& instance);

// A test file holding the instances, one a line, its lines ended as asked.
std::string test_file_text(const std::vector<Instance>& instances, LineEnds ends = LineEnds::kCrLf);

// The size shown for an instance: a graph's n, a sequence's length.
std::uint32_t instance_size(const Instance& instance, InputFormat::Shape shape);
