// wheel: the wheel test set, "YES" when a graph instance line is a wheel: one
// hub joined to every other vertex, and those forming a single cycle.
#include <algorithm>

#include "plan.h"
#include "solver.h"
#include "test_set.h"

namespace {

std::uint16_t instance_count(std::uint16_t test) {
  return static_cast<std::uint16_t>(std::min(50, ((test + 3) / 2) * 3));
}

constexpr ProblemProfile kProfile{"wheel", 87654321, instance_count,
                                  plan_instance, decide_wheel};

}  // namespace

int main() { run_test_set(kProfile); }
