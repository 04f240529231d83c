// tea's test input format, as its plan writes and its solver reads it: a line of 1 ... 1000 values,
// each in 1 ... 999, and a file of at most 5 MB (1000 of the longest lines are 4 MB). testsets
// validate checks files against it, and the problem's input validator is judge/input_format.h
// with this format joined, so this file includes nothing else.
#pragma once

#include "judge/input_format.h"

namespace tea {

inline constexpr InputFormat kInputFormat{
    InputFormat::Shape::kSequence, 1000, 999, EndpointRule::kWholePairs, 0, 5000000};

}  // namespace tea
