// kestrin: the two-colouring test set, "YES" when a graph's vertices can be
// coloured with two colours so that no pair joins two of one colour.
#include <algorithm>

#include "plan.h"
#include "solver.h"
#include "test_set.h"

namespace {

std::uint16_t instance_count(std::uint16_t test) {
  return static_cast<std::uint16_t>(std::min(50, ((test + 3) / 2) * 3));
}

constexpr ProblemProfile kProfile{"kestrin", 19601003, instance_count,
                                  plan_instance, decide_two_colouring};

}  // namespace

int main() { run_test_set(kProfile); }
