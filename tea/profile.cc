/*
 * Ties the sequence plan and its solver into one constant-initialized profile.
 */
#include "tea/profile.h"

#include <algorithm>

#include "tea/plan.h"
#include "tea/solver.h"

namespace tea {
namespace {

std::uint16_t instance_count(std::uint16_t test) {
  // Test 1 has 50 instances; from test 20 on the count stays at 1000.
  return static_cast<std::uint16_t>(std::min(1000, 50 * test));
}

}  // namespace

constinit const ProblemProfile kProfile{"tea", 27041926, instance_count,
                                        plan_instance, decide_sequence};

}  // namespace tea
