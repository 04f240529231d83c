// run --submissions: every solution a package holds (or a folder holds in
// subfolders named by verdict) judged on the same tests, the sample first,
// each against the verdict its place says it must get.
#pragma once

#include <string>
#include <vector>

#include "testsets/judging/judge.h"
#include "testsets/judging/verdict.h"
#include "testsets/launch/limits.h"
#include "testsets/package/package_reading.h"

struct SubmissionsJudging {
  std::vector<TestCase> tests;  // the sample first (test 0), where there is one
  Limits limits;
  int jobs = 1;
  std::string work_folder;
  const OutputChecker* checker = nullptr;  // the problem's own, or none
};

// The verdict a judge gives a solution on tests judged in order: the first
// one's that is not AC, else AC; at is its test (0: the sample), or -1.
std::string verdict_of_submission(const std::vector<TestVerdict>& verdicts, int* at);

// Whether got is one of the verdicts expected ("not AC" takes any but AC).
bool as_expected(const std::vector<std::string>& expected, const std::string& got);

// Judges each submission in turn, printing its line as soon as it is
// judged, then how many got their verdict; 0 when every one did, 1
// otherwise (or when the judging stopped).
int judge_submissions(const std::vector<Submission>& submissions,
                      const SubmissionsJudging& judging);
