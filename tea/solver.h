// The sequence solver: a line of n numbers is answered "YES" exactly when the
// numbers add up to 2(n - 1).
#pragma once

#include <string_view>

#include "common/test_set.h"

namespace tea {

// Reads tea + test_suffix and writes its answer file.
void solve_test(std::string_view test_suffix);

// Reads one instance line up to its end and decides it.
Answer decide_sequence(TextFile& input);

}  // namespace tea
