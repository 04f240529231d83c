// testsets solve: answers any test input file with a program's reference
// solver, through the same frame and solver as the program answers its own
// files, so the answer lines are the bytes of the answer file it would
// write. A read the solver cannot make (an invalid or missing number) is
// reported at its file, line and column.
#pragma once

#include <string>
#include <vector>

#include "common/test_set.h"

struct SolveOptions {
  const ProblemProfile* program = nullptr;
  std::vector<std::string> files;
  // Empty: standard output. Else the answers are written beside it and
  // moved there once every file is answered.
  std::string out_file;
};

// Answers every file in order; reports each failure in one line on standard
// error and stops at the first. Returns 0 when every file is answered, 1
// otherwise.
int run_solve(const SolveOptions& options);
