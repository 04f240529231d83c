// The two-colouring solver: a graph line is answered "YES" exactly when its
// vertices can be coloured with two colours so that no pair joins two
// vertices of one colour, that is when it has no cycle of odd length (a pair
// (v, v) counts as one).
#pragma once

#include <cstdint>
#include <string_view>

#include "kestrin/plan.h"
#include "common/test_set.h"

namespace kestrin {

// Reads kestrin + test_suffix and writes its answer file.
void solve_test(std::string_view test_suffix);

// Reads one instance line up to its end and decides it. A line that does not
// describe a graph of at most 400 vertices (n too large, a vertex 0 or above
// n, an odd count of numbers after n) is answered "NO".
Answer decide_two_colouring(TextFile& input);

}  // namespace kestrin
