#include "testsets/programs/registry.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "common/graph_line.h"
#include "common/random_source.h"
#include "kestrin/input_format.h"
#include "kestrin/plan.h"
#include "kestrin/profile.h"
#include "tea/input_format.h"
#include "tea/plan.h"
#include "tea/profile.h"
#include "testsets/programs/checkpoint_table.h"
#include "tree/input_format.h"
#include "tree/plan.h"
#include "tree/profile.h"
#include "wheel/input_format.h"
#include "wheel/plan.h"
#include "wheel/profile.h"

// Each format's limits are the plan's and the solver's, written again in a
// file that includes nothing of the program's own.
static_assert(wheel::kInputFormat.max_size == wheel::kMaxVertices);
static_assert(kestrin::kInputFormat.max_size == kestrin::kMaxVertices);
static_assert(tree::kInputFormat.max_size == tree::kMaxVertices);
static_assert(tea::kInputFormat.max_size == tea::kMaxSequenceLength);
static_assert(tea::kInputFormat.max_value == tea::kMaxSequenceValue);

namespace {

// The small instances' writers, each drawing from the random source.

// A random graph on n vertices with at most `most` pairs, and at least one.
void write_some_pairs(std::uint16_t n, std::int32_t most) {
  const std::int32_t cap = std::min<std::int32_t>(most, n * n);
  write_random_graph(n, 1 + random_below(cap));
}

void small_wheel(std::uint16_t n, int kind) {
  if (kind == 0) return wheel::write_wheel_graph(n);
  // As many pairs as a wheel has, or any number.
  if (kind == 1) return write_random_graph(n, std::min(2 * n - 2, n * n));
  write_some_pairs(n, 3 * n);
}

void small_kestrin(std::uint16_t n, int kind) {
  if (kind == 0 && n >= 2) return kestrin::write_two_colourable_graph(n);
  write_some_pairs(n, 2 * n);
}

void small_tree(std::uint16_t n, int kind) {
  if (kind == 0) return tree::write_random_tree(n);
  write_random_graph(n, n - 1);
}

void small_tea(std::uint16_t n, int) { tea::write_sequence(n); }

// The checkpoint table's row of that program, found while compiling: a
// program with no row stops the build here.
consteval const ProgramCheckpoints& checkpoint_row(std::string_view program) {
  for (const ProgramCheckpoints& row : kCheckpointTable) {
    if (row.program == program) return row;
  }
  throw "the checkpoint table has no row of this program: run testsets checkpoints";
}

constexpr ProgramEntry kEntries[] = {
    {.name = "wheel",
     .profile = wheel::kProfile,
     .format = wheel::kInputFormat,
     .small = {.smallest = 1, .kinds = 3, .write = small_wheel, .base_per_test = 5},
     .uuid = "240b5c9e-09e6-4665-b449-c6a6771a94c0",
     .slowest_accepted = 0.07,
     .checkpoints = checkpoint_row("wheel")},
    {.name = "kestrin",
     .profile = kestrin::kProfile,
     .format = kestrin::kInputFormat,
     .small = {.smallest = 1, .kinds = 2, .write = small_kestrin, .base_per_test = 5},
     .uuid = "558b7ed7-e6e4-40bf-9937-8d9dbda76fa2",
     .slowest_accepted = 0.05,
     .checkpoints = checkpoint_row("kestrin")},
    {.name = "tree",
     .profile = tree::kProfile,
     .format = tree::kInputFormat,
     .small = {.smallest = 1, .kinds = 2, .write = small_tree, .base_per_test = 5},
     .uuid = "c94caadf-6437-4d94-bff1-ac49fc2c96a2",
     .slowest_accepted = 0.02,
     .checkpoints = checkpoint_row("tree")},
    {.name = "tea",
     .profile = tea::kProfile,
     .format = tea::kInputFormat,
     .small = {.smallest = 4, .kinds = 1, .write = small_tea, .base_per_test = 13},
     .uuid = "098eb717-8e7a-4429-bbeb-34a75cae3b65",
     .slowest_accepted = 0.02,
     .checkpoints = checkpoint_row("tea")},
};

// A uuid as packages write it: 8-4-4-4-12 lowercase hexadecimal digits.
consteval bool is_uuid(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    const bool dash = at == 8 || at == 13 || at == 18 || at == 23;
    if (dash != (c == '-')) return false;
    if (!dash && !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Whether an entry has every fact: a designated initializer that leaves out
// one of those that are not references compiles to an empty or zero field,
// refused here.
consteval bool complete(const ProgramEntry& entry) {
  return !entry.name.empty() && entry.small.smallest >= 1 && entry.small.kinds >= 1 &&
         entry.small.base_per_test >= 1 && is_uuid(entry.uuid) && entry.slowest_accepted > 0;
}

// Every entry complete, under a name of its own, and every row of the
// checkpoint table some entry's, in the same order.
consteval bool registry_complete() {
  constexpr std::size_t count = std::size(kEntries);
  if (std::size(kCheckpointTable) != count) return false;
  for (std::size_t k = 0; k < count; ++k) {
    if (!complete(kEntries[k]) || &kEntries[k].checkpoints != &kCheckpointTable[k]) return false;
    for (std::size_t j = 0; j < k; ++j) {
      if (kEntries[j].name == kEntries[k].name || kEntries[j].uuid == kEntries[k].uuid)
        return false;
    }
  }
  return true;
}
static_assert(registry_complete(),
              "every program needs every fact of its entry, and its row of the checkpoint table");

constexpr std::array<const ProblemProfile*, std::size(kEntries)> profiles() {
  std::array<const ProblemProfile*, std::size(kEntries)> all{};
  for (std::size_t k = 0; k < all.size(); ++k) all[k] = &kEntries[k].profile;
  return all;
}
constexpr std::array kPrograms = profiles();

const ProgramEntry* entry_named(std::string_view name) {
  for (const ProgramEntry& entry : kEntries) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

}  // namespace

std::span<const ProgramEntry> program_entries() { return kEntries; }

std::span<const ProblemProfile* const> all_programs() { return kPrograms; }

const ProblemProfile* program_named(std::string_view name) {
  const ProgramEntry* entry = entry_named(name);
  return entry != nullptr ? &entry->profile : nullptr;
}

const ProgramEntry& program_entry(std::string_view name) {
  const ProgramEntry* entry = entry_named(name);
  assert(entry != nullptr);  // every caller names one of the four
  return *entry;
}

const InputFormat* input_format_of(std::string_view program) {
  const ProgramEntry* entry = entry_named(program);
  return entry != nullptr ? &entry->format : nullptr;
}

std::span<const ProgramCheckpoints> checkpoint_table() { return kCheckpointTable; }

const ProgramCheckpoints* checkpoints_of(std::string_view program) {
  const ProgramEntry* entry = entry_named(program);
  return entry != nullptr ? &entry->checkpoints : nullptr;
}
