// The wheel solver: an instance is "YES" when its line holds 2(n - 1) edges,
// one vertex (the hub) occurs n - 1 times among the endpoints and every other
// vertex 3 times, and the edges off the hub, followed one after another, close
// into one cycle that uses them all.
#pragma once

#include <string_view>

#include "common/test_set.h"

namespace wheel {

// Reads wheel + test_suffix and writes its answer file.
void solve_wheel(std::string_view test_suffix);

// The same under the name every program's solver has, for the harnesses
// shared by all programs.
void solve_test(std::string_view test_suffix);

// Reads n and at most 4(n - 1) endpoints of one instance line and decides it;
// the rest of the line is left for the caller to pass over.
Answer decide_wheel(TextFile& input);

}  // namespace wheel
