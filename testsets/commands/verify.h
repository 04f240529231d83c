// testsets verify: makes each program's set afresh, in a private temporary
// folder, and compares it test by test with the package on disk (its
// folder, or its archive read entry by entry), writing nothing there. Each
// difference is shown at its first differing line and column; files that no
// test names are listed as extra.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/test_set.h"
#include "testsets/package/set_files.h"

struct VerifyOptions {
  std::vector<const ProblemProfile*> programs;
  std::string folder = ".";
  PackageForm form;
  std::vector<int> tests;  // the tests to compare, ascending
  int jobs = 1;            // tests made at once
  bool json = false;       // every file's result as one JSON document
  bool verbose = false;    // every extra file listed, not the first few
  // The setter's tests, as generate takes them (generate.h), and the
  // small-tests group: compared after the set's.
  std::optional<std::string> extra_tests_folder;
  bool small_tests = false;
};

// Returns the exit status: 0 when every file matches, 1 when any differs or
// is missing (or the set could not be made).
int run_verify(const VerifyOptions& options);
