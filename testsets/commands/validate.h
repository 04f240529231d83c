// testsets validate: checks test input files against their problem's input
// format and reports the first fault of each as FILE:LINE:COLUMN: what is
// wrong, as a compiler reports an error.
#pragma once

#include <string>
#include <vector>

#include "common/test_set.h"

struct ValidateOptions {
  const ProblemProfile* program = nullptr;
  std::vector<std::string> files;
};

// Checks every file; faults go to standard output, a file that cannot be
// read to standard error. Returns 0 when every file is valid, 1 otherwise.
int run_validate(const ValidateOptions& options);
