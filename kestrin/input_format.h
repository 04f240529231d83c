// kestrin's test input format, as its plan writes and its solver reads it: a graph line of n <= 400
// vertices and any number of edges. testsets validate checks files against it, and the problem's
// input validator is judge/input_format.h with this format joined, so this file includes nothing
// else.
#pragma once

#include "judge/input_format.h"

namespace kestrin {

inline constexpr InputFormat kInputFormat{InputFormat::Shape::kGraph, 400, 0,
                                          EndpointRule::kWholePairs};

}  // namespace kestrin
