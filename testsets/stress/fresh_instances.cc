/*
 * Draws batches of random instances into test files, walking one cursor of kind, round and size
 * through the small sizes and then another through the plan's test numbers. The constructor sets
 * both ranges and seeds the shared rand_seed, so other draws from that source between batches
 * would change what follows. write_next draws each instance in turn, then filters the finished
 * file by max_n.
 */
#include "testsets/stress/fresh_instances.h"

#include <algorithm>
#include <cassert>

#include "common/random_source.h"
#include "testsets/host/file.h"
#include "testsets/host/whole_file.h"
#include "testsets/programs/registry.h"
#include "testsets/stress/frame_calls.h"
#include "testsets/stress/instance.h"

namespace {

// The largest of the small sizes drawn first.
constexpr std::uint32_t kSmallLargest = 12;
// Instances of each kind drawn at each small size.
constexpr int kSmallRounds = 6;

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
  // With nothing dropped the file already stands as wanted, so it is not rewritten.
  return !dropped || write_whole_file(path, test_file_text(kept), error);
}

}  // namespace

FreshInstances::FreshInstances(const ProblemProfile& program, std::uint32_t seed,
                               std::uint32_t max_n)
    : program_(program), max_n_(max_n) {
  assert(max_n >= 1);
  const SmallInstances& draws = program_entry(program.name).small;
  small_size_ = draws.smallest;
  small_last_ = std::min(kSmallLargest, max_n);
  // With base_per_test 5, a max_n of 62 gives 12, and a max_n of 3 gives 0, which the clamp raises
  // to test 1.
  last_plan_test_ = static_cast<std::uint16_t>(
      std::clamp<std::uint32_t>(max_n / draws.base_per_test, 1, kTestCount));
  rand_seed = seed;
}

void FreshInstances::draw_one() {
  const SmallInstances& draws = program_entry(program_.name).small;
  if (!small_sizes()) {
    program_.plan_instance(plan_test_);
    plan_test_ = plan_test_ == last_plan_test_ ? 1 : static_cast<std::uint16_t>(plan_test_ + 1);
    return;
  }
  draws.write(static_cast<std::uint16_t>(small_size_), kind_);
  // Kinds turn fastest, then rounds, then sizes: with 2 kinds, a size takes 2 * 6 = 12 draws
  // before the next.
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
  const InputFormat* format = &program_entry(program_.name).format;
  return max_n_ >= format->max_size || leave_out_larger(path, format->shape, max_n_, error);
}
