// wheel: the wheel test set, "YES" when a graph instance line is a wheel: one
// hub joined to every other vertex, and those forming a single cycle.
#pragma once

#include "common/test_set.h"

namespace wheel {

// The program's name, seed, instance-count rule, plan and solver, as
// run_test_set takes them.
extern const ProblemProfile kProfile;

}  // namespace wheel
