// wheel's test input format, as its plan writes and its solver reads it: a graph line of n <= 400
// vertices and up to 56000 edges (a random graph's n * e, e at most round(0.35 n) = 140, the most
// the plan can draw; a wheel's 2n - 2), and a file of at most 23 MB (the plan's largest, 50 such
// lines, is 22.4 MB). testsets validate checks files against it, and the problem's input
// validator is judge/input_format.h with this format joined, so this file includes nothing else.
#pragma once

#include "judge/input_format.h"

namespace wheel {

inline constexpr InputFormat kInputFormat{
    InputFormat::Shape::kGraph, 400, 0, EndpointRule::kWholePairs, 56000, 23000000};

}  // namespace wheel
