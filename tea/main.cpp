// tea: the sequence test set, "YES" when a line's numbers could be the vertex
// degrees of a tree.
#include <algorithm>

#include "plan.h"
#include "solver.h"
#include "test_set.h"

namespace {

std::uint16_t instance_count(std::uint16_t test) {
  return static_cast<std::uint16_t>(std::min(1000, 50 * test));
}

constexpr ProblemProfile kProfile{"tea", 27041926, instance_count,
                                  plan_instance, decide_sequence};

}  // namespace

int main() { run_test_set(kProfile); }
