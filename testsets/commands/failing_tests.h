// run --keep-failing DIR: the tests a solution failed kept after the run,
// each input as the solution was fed it and its answers beside it, with the
// generate line that makes them again.
#pragma once

#include <string>
#include <vector>

#include "testsets/judging/judge.h"
#include "testsets/judging/verdict.h"

// Copies each test of tests whose verdict is not AC into folder (made
// where it is not there) as PROGRAM-NN.in and PROGRAM-NN.ans (the sample's
// as PROGRAM-sample.*); a file already there is the user's, kept as it is
// and said in lines. lines gets what to show; false after reporting the
// first file that cannot be written.
bool keep_failing(const std::string& folder, const std::string& program,
                  const std::vector<TestCase>& tests, const std::vector<TestVerdict>& verdicts,
                  std::vector<std::string>* lines);
