// testsets stress PROGRAM SOLUTION: fresh random instances of the problem,
// small ones first, each answered by the reference solver and by the
// solution; the first where they differ (or the solution fails) is shrunk
// and written with its expected answer beside it. Exit 0 after the count
// (or the time) with no difference, 1 when one is found, 2 on bad usage.
#include "testsets/commands/command.h"
#include "testsets/commands/limit_options.h"
#include "testsets/commands/number_options.h"
#include "testsets/commands/shared_options.h"
#include "testsets/commands/solution_choice.h"
#include "testsets/judging/output_checker.h"
#include "testsets/judging/run_report.h"
#include "testsets/launch/launch.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "testsets/commands/report.h"
#include "testsets/host/file.h"
#include "testsets/host/interruption.h"
#include "testsets/host/paths.h"
#include "testsets/host/replacing.h"
#include "testsets/host/status_line.h"
#include "testsets/launch/solution.h"
#include "testsets/programs/registry.h"
#include "testsets/stress/stress.h"

namespace {

constexpr const char* kUsage =
    "usage: testsets stress PROGRAM SOLUTION [--seed S] [--instances N] [--time SECONDS] "
    "[--out FILE] [--max-n N] [--time-limit SECONDS] [--memory-limit MIB] [--processes N] "
    "[--isolation best|strict] [--box-ids FIRST] [--eol lf|crlf] [--checker SOURCE]";

struct StressChoice {
  std::string program;
  std::string solution;
  std::optional<std::uint32_t> seed;
  long instances = 1000;
  double seconds = 0;
  std::string out_file;
  std::optional<std::uint32_t> max_n;
  LimitChoice limits;
  std::string eol;      // empty: LF
  std::string checker;  // the output checker's source; empty: the token check
};

// text with its CR LF pairs turned into LF where ends asks for LF.
std::string ended(const std::string& text, LineEnds ends) {
  if (ends == LineEnds::kCrLf) return text;
  std::string out(text.size() + 1, '\0');
  LfConverter converter;
  std::size_t size = converter.convert(text.data(), text.size(), out.data());
  size += converter.finish(out.data() + size);
  out.resize(size);
  return out;
}

// A seed from the clock and the process, when the user gives none.
std::uint32_t fresh_seed() {
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  return static_cast<std::uint32_t>(ticks ^ (ticks >> 32) ^
                                    (static_cast<std::uint32_t>(process_id()) * 2654435761u));
}

// FILE.ans beside FILE.in (or FILE + ".ans").
std::string answer_path_for(const std::string& input) {
  const std::string suffix = ".in";
  if (input.size() > suffix.size() && input.compare(input.size() - 3, 3, suffix) == 0)
    return input.substr(0, input.size() - 3) + ".ans";
  return input + ".ans";
}

// Writes text beside path, then moves it there.
bool replace_file(const std::string& path, const std::string& text, std::string* error) {
  ReplacingFile file(path);
  return file.begin(error) && file.write(text, error) && file.commit(error);
}

std::string first_line(const std::string& text) {
  const std::size_t start = text.find_first_not_of(" \r\n\t");
  if (start == std::string::npos) return "(nothing)";
  const std::size_t end = text.find_first_of("\r\n", start);
  const std::string line = text.substr(start, end == std::string::npos ? end : end - start);
  return line.size() > 60 ? line.substr(0, 60) + "..." : line;
}

int report_failure(const StressChoice& choice, const StressOutcome& outcome,
                   InputFormat::Shape shape) {
  const std::string in_file =
      choice.out_file.empty() ? choice.program + "-failing.in" : choice.out_file;
  const std::string answer_file = answer_path_for(in_file);
  const std::string line = instance_line(outcome.smallest);
  std::printf("stress: instance %ld fails (n %u); shrunk in %d step%s to n %u\n",
              outcome.failing_at, instance_size(outcome.first, shape), outcome.shrink_steps,
              outcome.shrink_steps == 1 ? "" : "s", instance_size(outcome.smallest, shape));
  std::printf("  instance: %s\n",
              line.size() > 200 ? (line.substr(0, 200) + "...").c_str() : line.c_str());
  std::printf("  expected: %s\n", first_line(outcome.expected).c_str());
  std::printf("  found:    %s", first_line(outcome.found).c_str());
  // A checker's rejection names no instance: its message says why.
  if (outcome.verdict.verdict != Verdict::kWrongAnswer || outcome.verdict.instance == 0)
    std::printf(" (%s: %s)", verdict_name(outcome.verdict.verdict), outcome.verdict.detail.c_str());
  std::printf("\n%s", errors_shown(outcome.verdict).c_str());
  std::string error;
  const LineEnds ends = line_ends_asked(choice.eol);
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

// Whether the folder --out names can take the failing instance, said
// before the work rather than after a failure is found; false after
// reporting why not.
bool out_folder_there(const StressChoice& choice) {
  if (choice.out_file.empty()) return true;
  const std::string folder = host_path(choice.out_file).parent_path().string();
  std::error_code failure;
  if (folder.empty() || path_kind(folder, &failure) == PathKind::kFolder) return true;
  report_usage_error("--out " + choice.out_file + ": no folder " + folder + " to write it in (" +
                         (failure ? failure.message() : std::string("not a folder")) + ")",
                     kUsage);
  return false;
}

int run(const StressChoice& choice) {
  StressRequest request;
  request.program = named_program(choice.program, kUsage);
  if (request.program == nullptr) return 2;
  if (!out_folder_there(choice)) return 2;
  const InputFormat* format = input_format_of(request.program->name);
  request.seed = choice.seed ? *choice.seed : fresh_seed();
  request.instances = choice.instances;
  request.seconds = choice.seconds;
  request.max_n =
      std::min<std::uint32_t>(choice.max_n.value_or(format->max_size), format->max_size);
  request.limits = choice.limits.limits();
  PrivateFolder work;
  int refused = 0;
  if (!ready_isolation(choice.limits, 1, &refused)) return refused;
  if (!ready_solution(choice.solution, "testsets-stress.", &work, &request.solution)) return 1;
  request.work_folder = work.path();
  request.line_ends = line_ends_asked(choice.eol);
  OutputChecker checker;
  if (!choice.checker.empty()) {
    std::string error;
    if (!prepare_checker(choice.checker, work.path() + "/checker", &checker, &error)) {
      report_error(error);
      return 1;
    }
    request.checker = &checker;
  }
  std::printf("stress: %s, seed %u\n", choice.program.c_str(), request.seed);
  if (request.checker != nullptr)
    std::printf("stress: checker %s (exit 42 accepts, 43 rejects)\n", choice.checker.c_str());
  const std::string ends = line_ends_line(request.line_ends, line_ends_source(choice.eol));
  std::printf("stress: %s\n", ends.c_str());
  const Isolation& isolation = host_isolation();
  std::printf("stress: %s\n", isolation_line(isolation.sandbox_note, isolation.not_kept).c_str());
  std::fflush(stdout);
  StatusLine status(true);
  const auto start = std::chrono::steady_clock::now();
  auto shown = start - std::chrono::seconds(1);
  request.on_batch = [&](long tried) {
    const auto now = std::chrono::steady_clock::now();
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
  const bool done = run_stress(request, &outcome, &error);
  status.clear();
  if (!done && interruption() != 0) return report_interrupted(outcome, request, format->shape);
  if (!done) {
    if (!error.empty()) report_error(error);
    return 1;
  }
  if (outcome.failed) return report_failure(choice, outcome, format->shape);
  std::printf("stress: %ld instances, every answer %s (seed %u)\n", outcome.tried,
              request.checker != nullptr ? "accepted by the checker" : "as the reference solver's",
              request.seed);
  return 0;
}

// What --help ends with: the exit statuses, and what becomes of what is there.
constexpr const char* kFooter =
    "Exit status: 0 when no instance tried tells the solution from the reference solver; 1 when "
    "one does, or the stress cannot be run; 2 on bad usage.\n"
    "The failing instance and its answer replace what stands at --out and beside it, each only "
    "once complete; nothing else is written outside a private folder under TMPDIR.";

std::function<int()> declare(CLI::App& app) {
  app.footer(kFooter);
  auto choice = std::make_shared<StressChoice>();
  add_solution_arguments(app, choice->program, choice->solution);
  app.add_option("--seed", choice->seed,
                 "seed of the random source (0 ... 4294967295); printed, so a run can be "
                 "repeated. Default: from the clock")
      ->check(whole_number_from(0, 4294967295LL));
  app.add_option("--instances", choice->instances, "instances to try")
      ->check(whole_number_from(1, 1000000000))
      ->capture_default_str();
  app.add_option("--time", choice->seconds, "stop after this many seconds instead")
      ->check(number_from(0.001, 1e6));
  app.add_option("--out", choice->out_file,
                 "where the failing instance goes (its answer beside, .in turned into .ans). "
                 "Default: PROGRAM-failing.in");
  app.add_option("--max-n", choice->max_n, "draw no instance larger than this")
      ->check(whole_number_from(1, 1000));
  add_limit_options(app, choice->limits, "run of the solution");
  add_eol_option(app, choice->eol,
                 "lf or crlf: the line ends of the instances fed to the solution and of the "
                 "failing instance written. Default: lf, as every package and the statement "
                 "have them; crlf for the programs' own files",
                 true);
  add_checker_option(
      app, choice->checker,
      "the output checker (a source or a program) in the Kattis output validator's "
      "interface: run as CHECKER INPUT ANSWER FEEDBACK_DIR with the output on its "
      "standard input, the reference solver's answers as ANSWER; exit 42 accepts, 43 "
      "rejects. Default: the token check");
  return [choice] { return run(*choice); };
}

}  // namespace

extern const Command kStressCommand{
    "stress",
    "Stress a solution against the reference solver on fresh random "
    "instances, small ones first; shrink and write the first that fails",
    kUsage, declare};
