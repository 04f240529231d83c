// tree's test input format, as its plan writes and its solver reads it: a graph line of n <= 1000
// vertices and exactly n - 1 edges, and a file of at most 2 MB (100 lines of 1000 vertices are
// 1 MB). testsets validate checks files against it, and the problem's input validator is
// judge/input_format.h with this format joined, so this file includes nothing else.
#pragma once

#include "judge/input_format.h"

namespace tree {

inline constexpr InputFormat kInputFormat{
    InputFormat::Shape::kGraph, 1000, 0, EndpointRule::kSpanning, 999, 2000000};

}  // namespace tree
