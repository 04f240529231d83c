// kestrin: the two-colouring test set, "YES" when a graph's vertices can be
// coloured with two colours so that no pair joins two of one colour.
#pragma once

#include "common/test_set.h"

namespace kestrin {

// The program's name, seed, instance-count rule, plan and solver, as
// run_test_set takes them.
extern const ProblemProfile kProfile;

}  // namespace kestrin
