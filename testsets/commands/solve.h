// testsets solve: answers any test input file with a program's reference
// solver, through the same frame and solver as the program answers its own
// files, so the answer lines are the bytes of the answer file it would
// write. A read the solver cannot make (an invalid or missing number) is
// reported at its file, line and column; an input that is not valid for the
// problem (as validate checks it) is answered all the same, with a warning.
#pragma once

#include <string>
#include <vector>

#include "common/test_set.h"

// How answer lines end: CR LF as the program writes them, or LF.
enum class AnswerEnds { kCrLf, kLf };

struct SolveOptions {
  const ProblemProfile* program = nullptr;
  std::vector<std::string> files;  // "-" is standard input
  // Empty: standard output. Else the answers are written beside it and
  // moved there once every file is answered.
  std::string out_file;
  // Not empty: each input's answers go to a file of their own in this
  // folder (answer_name_for), each moved there once complete.
  std::string out_folder;
  AnswerEnds eol = AnswerEnds::kCrLf;
  // An input that is not valid for the problem is an error, not answered,
  // instead of a warning.
  bool strict = false;
};

// Answers every file in order; reports each failure in one line on standard
// error and stops at the first. Returns 0 when every file is answered, 1
// otherwise.
int run_solve(const SolveOptions& options);
