/*
 * Joins the instance writer and its solver under one seed and count rule.
 */
#include "kestrin/profile.h"

#include <algorithm>

#include "kestrin/plan.h"
#include "kestrin/solver.h"

namespace kestrin {
namespace {

std::uint16_t instance_count(std::uint16_t test) {
  // The division truncates, so tests 1 and 2 both give 6; test 30 gives 48, and from 31 the cap
  // holds.
  return static_cast<std::uint16_t>(std::min(50, ((test + 3) / 2) * 3));
}

}  // namespace

constinit const ProblemProfile kProfile{"kestrin", 19601003, instance_count,
                                        plan_instance, decide_two_colouring};

}  // namespace kestrin
