// tree: the tree test set, "YES" when a graph instance line is a tree on its
// n vertices.
#include <algorithm>

#include "plan.h"
#include "solver.h"
#include "test_set.h"

namespace {

std::uint16_t instance_count(std::uint16_t test) {
  return static_cast<std::uint16_t>(std::min(100, 5 * test));
}

constexpr ProblemProfile kProfile{"tree", 101010101, instance_count,
                                  plan_instance, decide_tree};

}  // namespace

int main() { run_test_set(kProfile); }
