// tree: the tree test set, "YES" when a graph instance line is a tree on its
// n vertices.
#pragma once

#include "common/test_set.h"

namespace tree {

// The program's name, seed, instance-count rule, plan and solver, as
// run_test_set takes them.
extern const ProblemProfile kProfile;

}  // namespace tree
