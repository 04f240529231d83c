// The verdict of one run on one test, from what the host saw and the check
// of its output: the first that applies of TLE (over the CPU limit, or
// stopped at the wall clock's), OLE (output past its bound), MLE (a failed run
// whose cgroup or job refused memory, or whose peak reached three quarters of
// the bound, as an address-space limit refuses the rest), RTE (a signal or an
// exception, or an exit status other than 0), TLE again for a run past the
// CPU limit by the wall clock where the host measures no CPU time, then WA or
// AC from the tokens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "testsets/launch/limits.h"

enum class Verdict {
  kAccepted,
  kWrongAnswer,
  kTimeLimit,
  kRunTimeError,
  kMemoryLimit,
  kOutputLimit
};

// "AC", "WA", "TLE", "RTE", "MLE", "OLE".
const char* verdict_name(Verdict verdict);

struct TestVerdict {
  int test = 0;
  Verdict verdict = Verdict::kAccepted;
  // What is wrong, in one line: "instance 5: expected YES, found NO",
  // "SIGSEGV", "exit status 3", "CPU 2.01 s", "wall clock 3.1 s".
  std::string detail;
  std::size_t instance = 0;  // WA: the first instance whose answer differs
  double cpu_seconds = 0;
  bool cpu_measured = true;  // false where the host accounts no CPU time
  double wall_seconds = 0;
  std::uint64_t peak_bytes = 0;
  // What the run wrote to its standard error: the first kErrorsKept bytes,
  // and how many it wrote in all.
  std::string errors;
  std::uint64_t errors_bytes = 0;
};

// The most of a run's standard error kept for its report.
constexpr std::size_t kErrorsKept = 64 << 10;

// The verdict of a run that started; output is what it wrote (read up to the
// bound), expected the test's answers.
TestVerdict decide_verdict(const RunFigures& figures, const Limits& limits,
                           std::string_view expected, std::string_view output);
