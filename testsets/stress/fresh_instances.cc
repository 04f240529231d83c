#include "testsets/stress/fresh_instances.h"

#include <algorithm>
#include <cassert>

#include "common/graph_line.h"
#include "common/random_source.h"
#include "kestrin/plan.h"
#include "tea/plan.h"
#include "testsets/host/file.h"
#include "testsets/host/whole_file.h"
#include "testsets/inputs/problem_formats.h"
#include "testsets/stress/frame_calls.h"
#include "testsets/stress/instance.h"
#include "tree/plan.h"
#include "wheel/plan.h"

namespace {

// The largest of the small sizes drawn first.
constexpr std::uint32_t kSmallLargest = 12;
// Instances of each kind drawn at each small size.
constexpr int kSmallRounds = 6;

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

struct ProblemDraws {
  std::string_view name;
  std::uint32_t smallest;  // the smallest size its writers take
  int kinds;
  void (*small)(std::uint16_t n, int kind);
  std::uint32_t base_per_test;  // the plan's n is at least this times the test
};

constexpr ProblemDraws kDraws[] = {
    {"wheel", 1, 3, small_wheel, 5},
    {"kestrin", 1, 2, small_kestrin, 5},
    {"tree", 1, 2, small_tree, 5},
    {"tea", 4, 1, small_tea, 13},
};

const ProblemDraws& draws_of(std::string_view name) {
  for (const ProblemDraws& draws : kDraws) {
    if (draws.name == name) return draws;
  }
  assert(false && "every program has its draws");
  return kDraws[0];
}

// Rewrites the test file at path without the instances over max_n.
bool leave_out_larger(const std::string& path, InputFormat::Shape shape, std::uint32_t max_n,
                      std::string* error) {
  WholeFile file;
  if (!file.read(path, error)) return false;
  std::vector<Instance> kept;
  bool dropped = false;
  for (const std::string_view line : instance_lines(file.bytes())) {
    Instance instance = instance_from_line(line);
    if (instance_size(instance, shape) <= max_n)
      kept.push_back(std::move(instance));
    else
      dropped = true;
  }
  return !dropped || write_whole_file(path, test_file_text(kept), error);
}

}  // namespace

FreshInstances::FreshInstances(const ProblemProfile& program, std::uint32_t seed,
                               std::uint32_t max_n)
    : program_(program), max_n_(max_n) {
  assert(max_n >= 1);
  const ProblemDraws& draws = draws_of(program.name);
  small_size_ = draws.smallest;
  small_last_ = std::min(kSmallLargest, max_n);
  last_plan_test_ = static_cast<std::uint16_t>(
      std::clamp<std::uint32_t>(max_n / draws.base_per_test, 1, kTestCount));
  rand_seed = seed;
}

void FreshInstances::draw_one() {
  const ProblemDraws& draws = draws_of(program_.name);
  if (!small_sizes()) {
    program_.plan_instance(plan_test_);
    plan_test_ = plan_test_ == last_plan_test_ ? 1 : static_cast<std::uint16_t>(plan_test_ + 1);
    return;
  }
  draws.small(static_cast<std::uint16_t>(small_size_), kind_);
  if (++kind_ < draws.kinds) return;
  kind_ = 0;
  if (++small_round_ < kSmallRounds) return;
  small_round_ = 0;
  // Where the plans' sizes are all out of bounds, the small sizes go round.
  if (++small_size_ > small_last_ && max_n_ <= kSmallLargest) small_size_ = draws.smallest;
}

bool FreshInstances::write_next(const std::string& path, int count, std::string* error) {
  const bool written = write_drawn_instances(
      path, count, [this] { draw_one(); }, error);
  if (!written) return false;
  const InputFormat* format = input_format_of(program_.name);
  assert(format != nullptr);
  return max_n_ >= format->max_size || leave_out_larger(path, format->shape, max_n_, error);
}
