// kestrin's test input format, as its plan writes and its solver reads it: a graph line of n <= 400
// vertices and up to 48000 edges (a random graph's n * e, e at most round(0.3 n) = 120, the most
// the plan can draw; a two-sided graph's s(n - s), at most 40000), and a file of at most 20 MB
// (the plan's largest, 50 such lines, is 19.2 MB). testsets validate checks files against it, and
// the problem's input validator is judge/input_format.h with this format joined, so this file
// includes nothing else.
#pragma once

#include "judge/input_format.h"

namespace kestrin {

inline constexpr InputFormat kInputFormat{
    InputFormat::Shape::kGraph, 400, 0, EndpointRule::kWholePairs, 48000, 20000000};

}  // namespace kestrin
