/*
 * Ties the wheel plan and solver to an instance count that grows by test.
 */
#include "wheel/profile.h"

#include <algorithm>

#include "wheel/plan.h"
#include "wheel/solver.h"

namespace wheel {
namespace {

std::uint16_t instance_count(std::uint16_t test) {
  // Halving truncates: tests 1 and 2 both give 6; from 31 on, 50 caps it.
  return static_cast<std::uint16_t>(std::min(50, ((test + 3) / 2) * 3));
}

}  // namespace

constinit const ProblemProfile kProfile{"wheel", 87654321, instance_count,
                                        plan_instance, decide_wheel};

}  // namespace wheel
