/*
 * Ties the tree plan and solver to their name, seed and instance counts.
 */
#include "tree/profile.h"

#include <algorithm>

#include "tree/plan.h"
#include "tree/solver.h"

namespace tree {
namespace {

std::uint16_t instance_count(std::uint16_t test) {
  // Test 3 has 15 instances; from test 20 on, 100.
  return static_cast<std::uint16_t>(std::min(100, 5 * test));
}

}  // namespace

constinit const ProblemProfile kProfile{"tree", 101010101, instance_count,
                                        plan_instance, decide_tree};

}  // namespace tree
