/*
 * Draws batches, has the reference solver and the solution answer each, and shrinks the first
 * instance that fails. In Stress, run draws and tries the batches, first_failing narrows a failed
 * batch to one instance, and shrink sends smaller candidates through the same try_file. The trials
 * share the batch, fed and answer files in the work folder and overwrite them, so they must run
 * one after another.
 */
#include "testsets/stress/stress.h"

#include <time.h>

#include <cassert>
#include <optional>

#include "testsets/host/file.h"
#include "testsets/host/interruption.h"
#include "testsets/host/whole_file.h"
#include "testsets/inputs/line_ends.h"
#include "testsets/judging/judge.h"
#include "testsets/programs/registry.h"
#include "testsets/stress/frame_calls.h"
#include "testsets/stress/fresh_instances.h"
#include "testsets/stress/instance_shrinker.h"

namespace {

// Instances in one run of the solution: many of the small ones, fewer of
// the plans' (up to a few megabytes each).
constexpr int kSmallBatch = 100;
constexpr int kPlanBatch = 20;
// A batch of shrinking candidates holds at most this many, and this many
// numbers in all.
constexpr std::size_t kCandidateBatch = 64;
constexpr std::size_t kCandidateNumbers = 1 << 20;

// The clock is monotonic, so setting the system's time does not lengthen or shorten the run.
double now_seconds() {
  timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The solution and the reference solver on one test file.
struct Trial {
  std::string expected;
  TestVerdict verdict;
  std::string found;
};

class Stress {
 public:
  explicit Stress(const StressRequest& request)
      : request_(request),
        batch_path_(request.work_folder + "/batch.in"),
        fed_path_(request.line_ends == LineEnds::kLf ? request.work_folder + "/batch-lf.in"
                                                     : batch_path_),
        answers_path_(request.work_folder + "/batch.ans") {}

  // The reference solver reads the batch as drawn; the solution is fed it
  // in the line ends asked for.
  bool try_file(Trial* trial, std::string* error) {
    // The order matters: the reference answers must exist before judge_one, which takes them both
    // as text and as a file for the checker. With CR LF ends both input paths are the same and no
    // copy is made.
    return reference_answers(*request_.program, batch_path_, answers_path_, &trial->expected,
                             error) &&
           (fed_path_ == batch_path_ || write_lf_copy(batch_path_, fed_path_, error)) &&
           judge_one(request_.solution, request_.limits, fed_path_, trial->expected,
                     request_.work_folder, 0, &trial->verdict, &trial->found, error,
                     request_.checker, answers_path_);
  }

  bool try_instances(const std::vector<Instance>& instances, Trial* trial, std::string* error) {
    return write_whole_file(batch_path_, test_file_text(instances), error) &&
           try_file(trial, error);
  }

  // The index of the first failing instance, -1 when none fails; nullopt
  // after a failure of the tool's own (error set, or empty on a signal).
  std::optional<long> first_failing(const std::vector<Instance>& instances, const Trial& batch,
                                    std::string* error) {
    if (batch.verdict.verdict == Verdict::kAccepted) return -1;
    // A wrong answer names its instance from 1, so the index is one less. After any other failure,
    // or a number out of range, each instance runs alone; if they all pass that way, the batch
    // counts as not failing.
    if (batch.verdict.verdict == Verdict::kWrongAnswer && batch.verdict.instance >= 1 &&
        batch.verdict.instance <= instances.size())
      return static_cast<long>(batch.verdict.instance) - 1;
    for (std::size_t k = 0; k < instances.size(); ++k) {
      Trial alone;
      if (!try_instances({instances[k]}, &alone, error)) return std::nullopt;
      if (alone.verdict.verdict != Verdict::kAccepted) return static_cast<long>(k);
    }
    return -1;
  }

  // Shrinks outcome's failing instance while one of its candidates fails.
  bool shrink(StressOutcome* outcome, std::string* error) {
    const InputFormat* format = input_format_of(request_.program->name);
    assert(format != nullptr);
    outcome->smallest = outcome->first;
    // Once a candidate fails, the list is built anew from it; the search ends when a whole list
    // passes.
    for (bool smaller = true; smaller;) {
      smaller = false;
      const std::vector<Instance> candidates = shrink_candidates(outcome->smallest, *format);
      for (std::size_t start = 0; !smaller && start < candidates.size();) {
        std::vector<Instance> batch;
        std::size_t numbers = 0;
        // The first candidate goes in whatever its size; one over kCandidateNumbers would
        // otherwise keep start from moving on.
        for (; start < candidates.size() && batch.size() < kCandidateBatch &&
               (batch.empty() || numbers + candidates[start].numbers.size() <= kCandidateNumbers);
             ++start) {
          numbers += candidates[start].numbers.size();
          batch.push_back(candidates[start]);
        }
        Trial trial;
        if (!try_instances(batch, &trial, error)) return false;
        const std::optional<long> failing = first_failing(batch, trial, error);
        if (!failing) return false;
        if (*failing < 0) continue;
        outcome->smallest = batch[static_cast<std::size_t>(*failing)];
        ++outcome->shrink_steps;
        smaller = true;
      }
    }
    // The last trial may have covered a whole batch, so the smallest instance is run alone for an
    // answer and verdict of its own.
    Trial last;
    if (!try_instances({outcome->smallest}, &last, error)) return false;
    outcome->expected = last.expected;
    outcome->verdict = last.verdict;
    outcome->found = last.found;
    return true;
  }

  bool run(StressOutcome* outcome, std::string* error) {
    FreshInstances fresh(*request_.program, request_.seed, request_.max_n);
    const double start = now_seconds();
    // The time is looked at between batches only, so a batch under way is finished.
    while (outcome->tried < request_.instances &&
           (request_.seconds <= 0 || now_seconds() - start < request_.seconds)) {
      const int count = static_cast<int>(std::min<long>(
          fresh.small_sizes() ? kSmallBatch : kPlanBatch, request_.instances - outcome->tried));
      Trial trial;
      if (!fresh.write_next(batch_path_, count, error) || !try_file(&trial, error)) return false;
      WholeFile file;
      // The instances are read back from the file, as write_next may have left some out and the
      // verdict's number must match the lines that remain.
      if (!file.read(batch_path_, error)) return false;
      std::vector<Instance> instances;
      for (const std::string_view line : instance_lines(file.bytes()))
        instances.push_back(instance_from_line(line));
      const std::optional<long> failing = first_failing(instances, trial, error);
      if (!failing) return false;
      if (*failing < 0) {
        outcome->tried += static_cast<long>(instances.size());
        if (request_.on_batch) request_.on_batch(outcome->tried);
        continue;
      }
      outcome->failed = true;
      // With 100 tried and index 6 failing, failing_at is 107 and tried becomes 106.
      outcome->failing_at = outcome->tried + *failing + 1;
      outcome->tried += *failing;
      outcome->first = instances[static_cast<std::size_t>(*failing)];
      return shrink(outcome, error);
    }
    return true;
  }

 private:
  const StressRequest& request_;
  // This must stay declared before fed_path_, whose initializer may copy it: members are
  // initialised in order of declaration.
  const std::string batch_path_;
  const std::string fed_path_;
  const std::string answers_path_;
};

}  // namespace

bool stress_solution(const StressRequest& request, StressOutcome* outcome, std::string* error) {
  assert(request.program != nullptr && request.max_n >= 1);
  Stress stress(request);
  const bool done = stress.run(outcome, error);
  // A signal overrides whatever run returned; the cleared error tells the caller so.
  if (interruption() != 0) {
    error->clear();
    return false;
  }
  return done;
}
