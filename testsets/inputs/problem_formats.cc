#include "testsets/inputs/problem_formats.h"

#include "kestrin/plan.h"
#include "tea/plan.h"
#include "tree/plan.h"
#include "wheel/plan.h"

namespace {

struct NamedFormat {
  std::string_view program;
  InputFormat format;
};

// A wheel line holds any number of edges (a random graph's n * e, a wheel's
// 2n - 2), as does a two-colouring line; a tree line holds exactly n - 1.
constexpr NamedFormat kFormats[] = {
    {"wheel", {InputFormat::Shape::kGraph, wheel::kMaxVertices, 0, EndpointRule::kWholePairs}},
    {"kestrin", {InputFormat::Shape::kGraph, kestrin::kMaxVertices, 0, EndpointRule::kWholePairs}},
    {"tree", {InputFormat::Shape::kGraph, tree::kMaxVertices, 0, EndpointRule::kSpanning}},
    {"tea",
     {InputFormat::Shape::kSequence, tea::kMaxSequenceLength, tea::kMaxSequenceValue,
      EndpointRule::kWholePairs}},
};

}  // namespace

const InputFormat* input_format_of(std::string_view program) {
  for (const NamedFormat& named : kFormats) {
    if (named.program == program) return &named.format;
  }
  return nullptr;
}
