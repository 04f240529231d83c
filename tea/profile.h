// tea: the sequence test set, "YES" when a line's numbers could be the vertex
// degrees of a tree.
#pragma once

#include "common/test_set.h"

namespace tea {

// The program's name, seed, instance-count rule, plan and solver, as
// run_test_set takes them.
extern const ProblemProfile kProfile;

}  // namespace tea
