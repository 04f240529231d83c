/*
 * Decides the verdict of one finished run from its measured figures, the limits and its output.
 * The tests run from limits broken, through failures, to the comparison of tokens, and the first
 * that applies returns, so their order settles which cause is named when several hold.
 */
#include "testsets/judging/verdict.h"

#include <cstdio>

#include "testsets/judging/token_checker.h"
#include "testsets/launch/exit_words.h"

namespace {

std::string seconds_text(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", seconds);
  return text;
}

bool failed(const RunFigures& figures) { return figures.signal != 0 || figures.exit_status != 0; }

}  // namespace

const char* verdict_name(Verdict verdict) {
  switch (verdict) {
    case Verdict::kAccepted:
      return "AC";
    case Verdict::kWrongAnswer:
      return "WA";
    case Verdict::kTimeLimit:
      return "TLE";
    case Verdict::kRunTimeError:
      return "RTE";
    case Verdict::kMemoryLimit:
      return "MLE";
    case Verdict::kOutputLimit:
      return "OLE";
  }
  // Reached only by a value outside the enum. With no default case, compilers that warn about
  // unhandled enumerators can point out a new one.
  return "?";
}

TestVerdict decide_verdict(const RunFigures& figures, const Limits& limits,
                           std::string_view expected, std::string_view output) {
  // Starts as accepted. The test's number and its standard error are not filled in here.
  TestVerdict result;
  result.cpu_seconds = figures.cpu_seconds;
  result.cpu_measured = figures.cpu_measured;
  result.wall_seconds = figures.wall_seconds;
  result.peak_bytes = figures.peak_bytes;
  auto set = [&](Verdict verdict, std::string detail) {
    result.verdict = verdict;
    result.detail = std::move(detail);
    return result;
  };
  // Comes before the signal tests, or a run killed for its CPU time would be called a run-time
  // error. A time exactly at the limit passes.
  if (figures.cpu_seconds > limits.time_seconds || ended_by_cpu_limit(figures.signal))
    return set(Verdict::kTimeLimit, "CPU " + seconds_text(figures.cpu_seconds));
  if (figures.wall_clock_stopped)
    return set(Verdict::kTimeLimit, "wall clock " + seconds_text(figures.wall_seconds));
  if (ended_by_file_size_limit(figures.signal) || figures.output_bytes > limits.output_bytes)
    return set(Verdict::kOutputLimit,
               "output past " + std::to_string(limits.output_bytes >> 20) + " MiB");
  // Dividing first keeps the product from overflowing. For 256 MiB the mark is 192 MiB; it matters
  // only to runs that failed, so one that ends well at 200 MiB is not affected.
  const bool near_bound = figures.peak_bytes >= limits.memory_bytes / 4 * 3;
  if (failed(figures) && (figures.memory_limit_hit || near_bound))
    return set(Verdict::kMemoryLimit,
               "over " + std::to_string(limits.memory_bytes >> 20) + " MiB" +
                   (figures.signal != 0 ? " (" + signal_words(figures.signal) + ")" : ""));
  if (figures.signal != 0) return set(Verdict::kRunTimeError, signal_words(figures.signal));
  if (figures.exit_status != 0)
    return set(Verdict::kRunTimeError, exit_status_words(figures.exit_status));
  // Where the host gives no CPU time, the wall clock stands in for it (a
  // bound on the CPU time of a solution on one thread) for a run that ended
  // well: one that failed is named by how it failed.
  if (!figures.cpu_measured && figures.wall_seconds > limits.time_seconds)
    return set(Verdict::kTimeLimit,
               "wall clock " + seconds_text(figures.wall_seconds) + ", CPU time not measured");
  // Only a run that ended well and in time gets here, so a crashed run's partial output is never
  // called a wrong answer.
  const TokenCheck check = check_tokens(expected, output);
  result.instance = check.instance;
  if (!check.same) return set(Verdict::kWrongAnswer, describe(check));
  return result;
}
