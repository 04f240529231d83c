/*
 * Builds and judges a list of submissions one after another on the same tests, and compares each
 * one's verdict with those expected of it. judge_submissions drives the loop: judge_one_submission
 * prepares and judges one solution, verdict_of_submission reduces its tests to a single verdict,
 * and as_expected decides whether that will do. Tests within a submission may run in parallel, but
 * the submissions themselves do not.
 */
#include "testsets/commands/run_submissions.h"

#include <cstdio>
#include <filesystem>

#include "testsets/commands/report.h"
#include "testsets/host/file.h"
#include "testsets/host/interruption.h"
#include "testsets/host/paths.h"
#include "testsets/judging/run_report.h"
#include "testsets/launch/solution.h"

namespace {

// Flushed at once, so that each line shows as its submission ends even when the output is a pipe.
void print_line(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::string expected_words(const std::vector<std::string>& expected) {
  std::string words;
  for (std::size_t k = 0; k < expected.size(); ++k) words += (k == 0 ? "" : " or ") + expected[k];
  return words;
}

// What one submission got, in words: its verdict, where, and the summary
// of the tests after the sample; empty got where it could not be made
// ready or judged, with why in detail.
struct Judged {
  std::string got;
  std::string line;
};

Judged judge_one_submission(const Submission& submission, const SubmissionsJudging& judging,
                            std::size_t index) {
  // Numbered by place in the list, so that no two submissions share a build folder.
  const std::string build = judging.work_folder + "/submission-" + std::to_string(index);
  make_folder(build);  // a folder that cannot be made fails the build in it
  Solution solution;
  std::string error;
  std::vector<TestVerdict> verdicts;
  // judge_tests is reached only if the solution was prepared; either failure leaves its reason in
  // error.
  if (!prepare_solution(submission.path, build, &solution, &error) ||
      !judge_tests(solution, judging.limits, judging.tests, judging.jobs, build, &verdicts, &error,
                   {}, judging.checker)) {
    // A compiler's message is several lines: its first is enough here.
    return {"", error.substr(0, error.find('\n'))};
  }
  int at = -1;
  const std::string got = verdict_of_submission(verdicts, &at);
  std::vector<TestVerdict> tests;
  // The sample is left out of the summary's counts but not of the verdict, so a solution can fail
  // on the sample with a summary that is all AC.
  for (const TestVerdict& verdict : verdicts) {
    if (verdict.test != 0) tests.push_back(verdict);
  }
  const std::string where = at < 0    ? ""
                            : at == 0 ? " on the sample"
                                      : " on test " + std::to_string(at);
  return {got, got + where + " (" + summary_line(tests) + ")"};
}

}  // namespace

// With AC on the sample, WA on test 5 and TLE on test 9 it returns WA and sets at to 5. No
// verdicts at all count as AC.
std::string verdict_of_submission(const std::vector<TestVerdict>& verdicts, int* at) {
  *at = -1;
  for (const TestVerdict& verdict : verdicts) {
    if (verdict.verdict == Verdict::kAccepted) continue;
    *at = verdict.test;
    return verdict_name(verdict.verdict);
  }
  return "AC";
}

bool as_expected(const std::vector<std::string>& expected, const std::string& got) {
  for (const std::string& verdict : expected) {
    if (verdict == got || (verdict == "not AC" && got != "AC")) return true;
  }
  return false;
}

int judge_submissions(const std::vector<Submission>& submissions,
                      const SubmissionsJudging& judging) {
  std::vector<std::string> differing;
  for (std::size_t k = 0; k < submissions.size(); ++k) {
    const Submission& submission = submissions[k];
    const Judged judged = judge_one_submission(submission, judging, k);
    // Checked before the result is used, so a submission cut short by a signal is not printed as
    // differing.
    if (interruption() != 0) return 1;
    // The empty check matters for "not AC": as_expected would take an empty verdict as a match,
    // and a solution that failed to compile would pass for one rightly rejected.
    const bool right = !judged.got.empty() && as_expected(submission.expected, judged.got);
    if (!right)
      differing.push_back(submission.label + " (" +
                          (judged.got.empty() ? std::string("not judged") : judged.got) + ")");
    print_line(submission.label + ": " + judged.line + "; expected " +
               expected_words(submission.expected) +
               (right ? ": as expected" : ": NOT AS EXPECTED"));
  }
  // With 5 submissions of which 2 differ this says 3 of 5, then names the two.
  std::string last = "submissions: " + std::to_string(submissions.size() - differing.size()) +
                     " of " + std::to_string(submissions.size()) + " as expected";
  for (std::size_t k = 0; k < differing.size(); ++k)
    last += (k == 0 ? "; not: " : ", ") + differing[k];
  print_line(last);
  return differing.empty() ? 0 : 1;
}
