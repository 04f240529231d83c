// A problem's own output checker, in the Kattis output validator's
// interface: run as CHECKER INPUT ANSWER FEEDBACK_FOLDER with the
// solution's output on its standard input, in a box as solutions are (the
// input and the answer shown to it read-only, the feedback folder its
// writable one); exit 42 accepts, 43 rejects (judgemessage.txt in the
// feedback folder saying why), anything else is the checker's own failure.
#pragma once

#include <string>

#include "testsets/judging/verdict.h"
#include "testsets/launch/solution.h"

struct OutputChecker {
  std::string source;  // as given, for the report
  Solution program;
};

// The checker's source made ready (compiled into build_folder where it is
// one); false with error saying why.
bool prepare_checker(const std::string& source, const std::string& build_folder,
                     OutputChecker* checker, std::string* error);

// Checks the output at output_path of a run on the test, in the worker's
// box, with folders made under work_folder: the verdict AC, or WA with the
// checker's message as its detail. False with error where the checker
// could not run or failed.
bool check_output(const OutputChecker& checker, const std::string& input_path,
                  const std::string& answer_path, const std::string& output_path,
                  const std::string& work_folder, int box, TestVerdict* verdict,
                  std::string* error);
