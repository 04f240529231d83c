// testsets run's work: the solution judged on the program's tests, made
// from their checkpoints as generate makes them (into a private temporary
// folder) or read from a package with --dir; one verdict a test, then the
// summary; or with --submissions every solution of a folder against the
// verdict its folder expects.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/test_set.h"
#include "testsets/commands/limit_options.h"
#include "testsets/sets/extra_tests.h"

struct RunOptions {
  const ProblemProfile* program = nullptr;
  std::string solution;    // empty with submissions
  std::vector<int> tests;  // ascending
  // No --tests: the sample, and a package's own tests after the 72, are
  // judged too.
  bool all_tests = true;
  std::vector<ExtraTest> extras;  // made after the 72 (not with folder)
  LimitChoice limits;
  int jobs = 1;
  bool json = false;
  std::string eol;                    // empty: LF, or the package's own with folder
  std::optional<std::string> folder;  // the packages' folder (--dir)
  std::optional<std::string> layout;  // its layout; none: found from its files
  // The folder of solutions by verdict; empty: the package's own.
  std::optional<std::string> submissions;
  std::optional<std::string> checker;       // the output checker's source, over the package's
  std::optional<std::string> keep_failing;  // where the failing tests are kept
};

// Runs the command as options ask; returns the exit status (0 when every
// test is AC, or every solution gets its folder's verdict).
int run_run(const RunOptions& options);
