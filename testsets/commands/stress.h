// testsets stress's work: fresh random instances of the problem, small ones
// first, each answered by the reference solver and by the solution (the loop
// in stress/stress.h); the lines it prints as it goes, and the first instance
// where they differ (or the solution fails) shrunk and written with its
// expected answer beside it.
#pragma once

#include <cstdint>
#include <string>

#include "common/test_set.h"
#include "testsets/commands/limit_options.h"

struct StressOptions {
  const ProblemProfile* program = nullptr;
  std::string solution;
  std::uint32_t seed = 0;
  long instances = 1000;
  double seconds = 0;       // more than 0: stop after this long instead
  std::string out_file;     // where the failing instance goes; empty: PROGRAM-failing.in
  std::uint32_t max_n = 1;  // 1 ... the format's largest size
  LimitChoice limits;
  std::string eol;      // empty: LF
  std::string checker;  // the output checker's source; empty: the token check
};

// Runs the command as options ask; returns the exit status (0 when no
// instance tells the solution from the reference solver).
int run_stress(const StressOptions& options);
