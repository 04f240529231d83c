// The verdict where the host measures no CPU time (Wine): the wall clock
// stands in for it, after how a failed run failed, and only there.
#include <gtest/gtest.h>

#include "testsets/judging/verdict.h"

namespace {

TEST(Verdict, TheWallClockStandsInForAnUnmeasuredCpuTime) {
  const struct {
    bool cpu_measured;
    double cpu_seconds;
    double wall_seconds;
    int exit_status;
    Verdict verdict;
    const char* detail;
  } kCases[] = {
      {false, 0, 1.2, 0, Verdict::kTimeLimit, "wall clock 1.20 s, CPU time not measured"},
      {false, 0, 1.2, 3, Verdict::kRunTimeError, "exit status 3"},
      {false, 0, 0.5, 0, Verdict::kAccepted, ""},
      {true, 0.5, 1.2, 0, Verdict::kAccepted, ""},
  };
  Limits limits;
  limits.time_seconds = 1.0;
  for (const auto& test_case : kCases) {
    RunFigures figures;
    figures.started = true;
    figures.cpu_measured = test_case.cpu_measured;
    figures.cpu_seconds = test_case.cpu_seconds;
    figures.wall_seconds = test_case.wall_seconds;
    figures.exit_status = test_case.exit_status;
    const TestVerdict verdict = decide_verdict(figures, limits, "YES\n", "yes\n");
    SCOPED_TRACE(test_case.detail);
    EXPECT_EQ(verdict.verdict, test_case.verdict) << verdict.detail;
    EXPECT_EQ(verdict.detail, test_case.detail);
  }
}

}  // namespace
