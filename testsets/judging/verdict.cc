#include "testsets/judging/verdict.h"

#include <signal.h>

#include <cstdio>

#include "testsets/judging/token_checker.h"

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
  return "?";
}

std::string signal_name(int signal) {
  static const struct {
    int number;
    const char* name;
  } kNames[] = {{SIGSEGV, "SIGSEGV"}, {SIGABRT, "SIGABRT"}, {SIGFPE, "SIGFPE"},
                {SIGBUS, "SIGBUS"},   {SIGILL, "SIGILL"},   {SIGKILL, "SIGKILL"},
                {SIGTERM, "SIGTERM"}, {SIGPIPE, "SIGPIPE"}, {SIGXCPU, "SIGXCPU"},
                {SIGXFSZ, "SIGXFSZ"}, {SIGINT, "SIGINT"},   {SIGHUP, "SIGHUP"},
                {SIGTRAP, "SIGTRAP"}, {SIGSYS, "SIGSYS"},   {SIGQUIT, "SIGQUIT"},
                {SIGUSR1, "SIGUSR1"}, {SIGUSR2, "SIGUSR2"}, {SIGALRM, "SIGALRM"}};
  for (const auto& known : kNames) {
    if (known.number == signal) return known.name;
  }
  return "signal " + std::to_string(signal);
}

TestVerdict decide_verdict(const RunFigures& figures, const Limits& limits,
                           std::string_view expected, std::string_view output) {
  TestVerdict result;
  result.cpu_seconds = figures.cpu_seconds;
  result.wall_seconds = figures.wall_seconds;
  result.peak_bytes = figures.peak_bytes;
  auto set = [&](Verdict verdict, std::string detail) {
    result.verdict = verdict;
    result.detail = std::move(detail);
    return result;
  };
  if (figures.cpu_seconds > limits.time_seconds || figures.signal == SIGXCPU)
    return set(Verdict::kTimeLimit, "CPU " + seconds_text(figures.cpu_seconds));
  if (figures.wall_clock_stopped)
    return set(Verdict::kTimeLimit, "wall clock " + seconds_text(figures.wall_seconds));
  if (figures.signal == SIGXFSZ || figures.output_bytes > limits.output_bytes)
    return set(Verdict::kOutputLimit,
               "output past " + std::to_string(limits.output_bytes >> 20) + " MiB");
  const bool near_bound = figures.peak_bytes >= limits.memory_bytes / 4 * 3;
  if (failed(figures) && (figures.memory_limit_hit || near_bound))
    return set(Verdict::kMemoryLimit,
               "over " + std::to_string(limits.memory_bytes >> 20) + " MiB" +
                   (figures.signal != 0 ? " (" + signal_name(figures.signal) + ")" : ""));
  if (figures.signal != 0) return set(Verdict::kRunTimeError, signal_name(figures.signal));
  if (figures.exit_status != 0)
    return set(Verdict::kRunTimeError, "exit status " + std::to_string(figures.exit_status));
  const TokenCheck check = check_tokens(expected, output);
  result.instance = check.instance;
  if (!check.same) return set(Verdict::kWrongAnswer, describe(check));
  return result;
}
