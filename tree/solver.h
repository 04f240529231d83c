// The tree solver: an instance line is answered "YES" exactly when it holds
// n - 1 edges after n and those edges connect all n vertices. A line with n
// above 1000 or an endpoint outside 1 ... n is answered "NO".
#pragma once

#include <string_view>

#include "common/test_set.h"

namespace tree {

// Reads tree + test_suffix and writes its answer file.
void solve_test(std::string_view test_suffix);

// Reads one instance up to the end of its numbers and decides it.
Answer decide_tree(TextFile& input);

}  // namespace tree
