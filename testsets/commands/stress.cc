/*
 * Tries a solution on many instances until one fails or the run ends, and keeps the shrunk failure
 * as an input file with its answer file. run_stress turns the options into a request, readies
 * isolation, solution and checker in that order, prints what it will do and calls stress_solution,
 * which reports progress through a callback. The outcome then goes to report_failure, to
 * report_interrupted or to a closing line. Status 0 is returned just when the stress finished
 * without a failing instance.
 */
#include "testsets/commands/stress.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "testsets/commands/report.h"
#include "testsets/commands/solution_choice.h"
#include "testsets/host/file.h"
#include "testsets/host/interruption.h"
#include "testsets/host/replacing.h"
#include "testsets/host/status_line.h"
#include "testsets/judging/output_checker.h"
#include "testsets/judging/run_report.h"
#include "testsets/launch/launch.h"
#include "testsets/launch/solution.h"
#include "testsets/programs/registry.h"
#include "testsets/stress/stress.h"

namespace {

// text with its CR LF pairs turned into LF where ends asks for LF.
std::string ended(const std::string& text, LineEnds ends) {
  if (ends == LineEnds::kCrLf) return text;
  // One byte more than the text, as room for what finish may still write after convert; the resize
  // below cuts the string to the bytes really written.
  std::string out(text.size() + 1, '\0');
  LfConverter converter;
  std::size_t size = converter.convert(text.data(), text.size(), out.data());
  size += converter.finish(out.data() + size);
  out.resize(size);
  return out;
}

// FILE.ans beside FILE.in (or FILE + ".ans").
std::string answer_path_for(const std::string& input) {
  const std::string suffix = ".in";
  // The name must be longer than the suffix, so a file called just ".in" gets ".in.ans" and not
  // ".ans". "t.in" gives "t.ans", and "t.txt" gives "t.txt.ans".
  if (input.size() > suffix.size() && input.compare(input.size() - 3, 3, suffix) == 0)
    return input.substr(0, input.size() - 3) + ".ans";
  return input + ".ans";
}

// Writes text beside path, then moves it there.
bool replace_file(const std::string& path, const std::string& text, std::string* error) {
  // Each step runs only if the one before succeeded, so path is not replaced by a text that could
  // not be written whole, and error tells of the first step that failed.
  ReplacingFile file(path);
  return file.begin(error) && file.write(text, error) && file.commit(error);
}

// A short form of an output for one line of the report: leading blanks and empty lines are
// skipped, so "\n\nYES\r\nNO" gives "YES", and more than 60 bytes are cut and marked with dots.
std::string first_line(const std::string& text) {
  const std::size_t start = text.find_first_not_of(" \r\n\t");
  if (start == std::string::npos) return "(nothing)";
  const std::size_t end = text.find_first_of("\r\n", start);
  const std::string line = text.substr(start, end == std::string::npos ? end : end - start);
  return line.size() > 60 ? line.substr(0, 60) + "..." : line;
}

// Returns 1 whether or not the files could be written, since a failing instance was found either
// way.
int report_failure(const StressOptions& options, const StressOutcome& outcome,
                   InputFormat::Shape shape) {
  // Without a name given, wheel's failure goes to wheel-failing.in and wheel-failing.ans in the
  // current folder.
  const std::string in_file = options.out_file.empty()
                                  ? std::string(options.program->name) + "-failing.in"
                                  : options.out_file;
  const std::string answer_file = answer_path_for(in_file);
  const std::string line = instance_line(outcome.smallest);
  std::printf("stress: instance %ld fails (n %u); shrunk in %d step%s to n %u\n",
              outcome.failing_at, instance_size(outcome.first, shape), outcome.shrink_steps,
              outcome.shrink_steps == 1 ? "" : "s", instance_size(outcome.smallest, shape));
  std::printf("  instance: %s\n",
              line.size() > 200 ? (line.substr(0, 200) + "...").c_str() : line.c_str());
  std::printf("  expected: %s\n", first_line(outcome.expected).c_str());
  // The line is left open here, because the verdict may follow on it; the printf after the
  // condition ends it.
  std::printf("  found:    %s", first_line(outcome.found).c_str());
  // A checker's rejection names no instance: its message says why.
  if (outcome.verdict.verdict != Verdict::kWrongAnswer || outcome.verdict.instance == 0)
    std::printf(" (%s: %s)", verdict_name(outcome.verdict.verdict), outcome.verdict.detail.c_str());
  std::printf("\n%s", errors_shown(outcome.verdict).c_str());
  std::string error;
  const LineEnds ends = line_ends_asked(options.eol);
  // The input goes first, and a failure there skips the answers, so an answer file is not replaced
  // without its input. Both get the line ends the solution was run with.
  if (!replace_file(in_file, test_file_text({outcome.smallest}, ends), &error) ||
      !replace_file(answer_file, ended(outcome.expected, ends), &error)) {
    report_error(error);
    return 1;
  }
  std::printf("  written:  %s, %s\n", in_file.c_str(), answer_file.c_str());
  std::fflush(stdout);
  return 1;
}

// What a stress a signal stopped had found, said before the run ends by it.
int report_interrupted(const StressOutcome& outcome, const StressRequest& request,
                       InputFormat::Shape shape) {
  // A failure already found means the signal came during shrinking, so the first failing instance
  // is shown, cut to 200 bytes.
  if (outcome.failed) {
    std::printf(
        "stress: instance %ld fails (n %u); interrupted while shrinking it, nothing "
        "written\n  instance: %s\n",
        outcome.failing_at, instance_size(outcome.first, shape),
        instance_line(outcome.first).substr(0, 200).c_str());
  } else {
    std::printf(
        "stress: interrupted after %ld instances, every answer as the reference "
        "solver's (seed %u)\n",
        outcome.tried, request.seed);
  }
  std::fflush(stdout);
  return 1;
}

}  // namespace

int run_stress(const StressOptions& options) {
  StressRequest request;
  request.program = options.program;
  const InputFormat* format = input_format_of(request.program->name);
  request.seed = options.seed;
  request.instances = options.instances;
  request.seconds = options.seconds;
  request.max_n = options.max_n;
  request.limits = options.limits.limits();
  // Declared here to last through the whole run: the solution, the checker and the stress itself
  // use this folder.
  PrivateFolder work;
  int refused = 0;
  // Checked before the solution is made ready, so a refusal costs no compilation; refused carries
  // the exit status.
  if (!ready_isolation(options.limits, 1, &refused)) return refused;
  if (!ready_solution(options.solution, "testsets-stress.", &work, &request.solution)) return 1;
  request.work_folder = work.path();
  request.line_ends = line_ends_asked(options.eol);
  // The request holds just a pointer to it, so it must outlive stress_solution. The pointer stays
  // unset without --checker, and answers are then held against the reference solver's.
  OutputChecker checker;
  if (!options.checker.empty()) {
    std::string error;
    if (!prepare_checker(options.checker, work.path() + "/checker", &checker, &error)) {
      report_error(error);
      return 1;
    }
    request.checker = &checker;
  }
  std::printf("stress: %s, seed %u\n", std::string(options.program->name).c_str(), request.seed);
  if (request.checker != nullptr)
    std::printf("stress: checker %s (exit 42 accepts, 43 rejects)\n", options.checker.c_str());
  const std::string ends = line_ends_line(request.line_ends, line_ends_source(options.eol));
  std::printf("stress: %s\n", ends.c_str());
  const Isolation& isolation = host_isolation();
  std::printf("stress: %s\n", isolation_line(isolation.sandbox_note, isolation.not_kept).c_str());
  std::fflush(stdout);
  StatusLine status(true);
  const auto start = std::chrono::steady_clock::now();
  // Set one second back so that the first batch passes the 100 ms test below and shows at once.
  auto shown = start - std::chrono::seconds(1);
  request.on_batch = [&](long tried) {
    const auto now = std::chrono::steady_clock::now();
    // Batches ending at 0, 40, 90 and 120 ms update the line at 0 and 120 only.
    if (now - shown < std::chrono::milliseconds(100)) return;
    shown = now;
    const double seconds = std::chrono::duration<double>(now - start).count();
    char line[96];
    std::snprintf(line, sizeof line, "stress: %ld instances tried, %.0f a second", tried,
                  seconds > 0 ? static_cast<double>(tried) / seconds : 0.0);
    status.show(line);
  };
  StressOutcome outcome;
  std::string error;
  const bool done = stress_solution(request, &outcome, &error);
  // Cleared before anything else is printed, so that no result shares the terminal line with the
  // progress.
  status.clear();
  // Tested before the plain failure below, as an interrupted stress is not done either, but has
  // findings to tell.
  if (!done && interruption() != 0) return report_interrupted(outcome, request, format->shape);
  if (!done) {
    if (!error.empty()) report_error(error);
    return 1;
  }
  if (outcome.failed) return report_failure(options, outcome, format->shape);
  std::printf("stress: %ld instances, every answer %s (seed %u)\n", outcome.tried,
              request.checker != nullptr ? "accepted by the checker" : "as the reference solver's",
              request.seed);
  return 0;
}
