#include "testsets/inputs/problem_formats.h"

#include "kestrin/input_format.h"
#include "kestrin/plan.h"
#include "tea/input_format.h"
#include "tea/plan.h"
#include "tree/input_format.h"
#include "tree/plan.h"
#include "wheel/input_format.h"
#include "wheel/plan.h"

// Each format's limits are the plan's and the solver's, written again in a
// file that includes nothing of the program's own.
static_assert(wheel::kInputFormat.max_size == wheel::kMaxVertices);
static_assert(kestrin::kInputFormat.max_size == kestrin::kMaxVertices);
static_assert(tree::kInputFormat.max_size == tree::kMaxVertices);
static_assert(tea::kInputFormat.max_size == tea::kMaxSequenceLength);
static_assert(tea::kInputFormat.max_value == tea::kMaxSequenceValue);

namespace {

struct NamedFormat {
  std::string_view program;
  const InputFormat* format;
};

constexpr NamedFormat kFormats[] = {
    {"wheel", &wheel::kInputFormat},
    {"kestrin", &kestrin::kInputFormat},
    {"tree", &tree::kInputFormat},
    {"tea", &tea::kInputFormat},
};

}  // namespace

const InputFormat* input_format_of(std::string_view program) {
  for (const NamedFormat& named : kFormats) {
    if (named.program == program) return named.format;
  }
  return nullptr;
}
