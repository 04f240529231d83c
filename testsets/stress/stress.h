// A solution stressed against the reference solver on fresh instances: each
// batch of instances drawn (fresh_instances.h) is answered by the reference
// solver and by the solution in one run; on the first batch where they
// differ (or the solution fails its limits) the first failing instance is
// found, by the answers or by running the batch's instances one by one,
// and shrunk (instance_shrinker.h) while it still fails.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/test_set.h"
#include "testsets/inputs/line_ends.h"
#include "testsets/judging/output_checker.h"
#include "testsets/judging/verdict.h"
#include "testsets/launch/limits.h"
#include "testsets/launch/solution.h"
#include "testsets/stress/instance.h"

struct StressRequest {
  const ProblemProfile* program = nullptr;
  Solution solution;
  Limits limits;
  std::uint32_t seed = 0;
  long instances = 1000;
  double seconds = 0;  // 0: no bound on the time
  std::uint32_t max_n = 0;
  std::string work_folder;  // private, for the files of the runs
  // Told after each batch answered alike, with the instances tried so far.
  std::function<void(long tried)> on_batch;
  // The line ends the solution is fed (the instances are drawn in CR LF).
  LineEnds line_ends = LineEnds::kLf;
  // The problem's own output checker, where it has one: the judge of each
  // run that ends well, the reference solver's answers its answer file.
  const OutputChecker* checker = nullptr;
};

struct StressOutcome {
  long tried = 0;       // instances answered alike before the failing one
  bool failed = false;  // a failing instance was found
  long failing_at = 0;  // its number among the instances drawn (from 1)
  Instance first;       // the failing instance as drawn
  Instance smallest;    // shrunk
  int shrink_steps = 0;
  std::string expected;  // the reference solver's answer to smallest
  TestVerdict verdict;   // the solution's run on smallest
  std::string found;     // what it answered
};

// Runs the stress; false with error when a file cannot be made or the
// solution cannot be started, or with error empty when a signal stopped it.
bool stress_solution(const StressRequest& request, StressOutcome* outcome, std::string* error);
