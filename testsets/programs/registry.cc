#include "testsets/programs/registry.h"

#include <array>

#include "kestrin/profile.h"
#include "tea/profile.h"
#include "tree/profile.h"
#include "wheel/profile.h"

namespace {

constexpr std::array<const ProblemProfile*, 4> kPrograms{&wheel::kProfile, &kestrin::kProfile,
                                                         &tree::kProfile, &tea::kProfile};

}  // namespace

std::span<const ProblemProfile* const> all_programs() { return kPrograms; }

const ProblemProfile* program_named(std::string_view name) {
  for (const ProblemProfile* program : kPrograms) {
    if (program->name == name) return program;
  }
  return nullptr;
}
