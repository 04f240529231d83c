// testsets stress on the command line: PROGRAM and SOLUTION, the seed, the
// count or time, --out, the limits and the rest, checked and made into the
// stress's options (its work in stress.*).
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "testsets/commands/command.h"
#include "testsets/commands/limit_options.h"
#include "testsets/commands/number_options.h"
#include "testsets/commands/report.h"
#include "testsets/commands/shared_options.h"
#include "testsets/commands/solution_choice.h"
#include "testsets/commands/stress.h"
#include "testsets/host/file.h"
#include "testsets/host/paths.h"
#include "testsets/programs/registry.h"

namespace {

// The same text goes into the usage errors reported below and into kStressCommand, but nothing
// ties it to the options in declare: an option added there has to be added here by hand.
constexpr const char* kUsage =
    "usage: testsets stress PROGRAM SOLUTION [--seed S] [--instances N] [--time SECONDS] "
    "[--out FILE] [--max-n N] [--time-limit SECONDS] [--memory-limit MIB] [--processes N] "
    "[--isolation best|strict] [--box-ids FIRST] [--eol lf|crlf] [--checker SOURCE]";

// The words as the command line gives them. The parser fills the fields after declare has
// returned, and run turns them into StressOptions. The initial values are the defaults that apply
// when an option is not given.
struct StressWords {
  std::string program;
  std::string solution;
  // Optional, so that --seed 0 is a seed like any other and only a missing --seed leads to
  // fresh_seed.
  std::optional<std::uint32_t> seed;
  long instances = 1000;
  double seconds = 0;
  std::string out_file;
  // Optional because its default is the format's max_size, which is known only once run has found
  // the program.
  std::optional<std::uint32_t> max_n;
  LimitChoice limits;
  std::string eol;      // empty: LF
  std::string checker;  // the output checker's source; empty: the token check
};

// A seed from the clock and the process, when the user gives none.
std::uint32_t fresh_seed() {
  // The shift folds the high half of the tick count into the 32 bits that are kept. The process id
  // is multiplied by an odd number modulo 2^32, which maps different ids to different values, so
  // two processes that read the same tick still get different seeds.
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  return static_cast<std::uint32_t>(ticks ^ (ticks >> 32) ^
                                    (static_cast<std::uint32_t>(process_id()) * 2654435761u));
}

// Whether the folder --out names can take the failing instance, said
// before the work rather than after a failure is found; false after
// reporting why not.
bool out_folder_there(const StressWords& words) {
  if (words.out_file.empty()) return true;
  const std::string folder = host_path(words.out_file).parent_path().string();
  std::error_code failure;
  // A bare name such as "mine.in" has an empty parent path and means the current folder, so it
  // passes without a look at the disk.
  if (folder.empty() || path_kind(folder, &failure) == PathKind::kFolder) return true;
  // Where failure is set, its message gives the reason; where it is not, something other than a
  // folder stands at that path.
  report_usage_error("--out " + words.out_file + ": no folder " + folder + " to write it in (" +
                         (failure ? failure.message() : std::string("not a folder")) + ")",
                     kUsage);
  return false;
}

// Both checks that return 2 come before any stress work starts. The program has to be settled
// first, since its name is needed to find the input format that bounds max_n.
int run(const StressWords& words) {
  StressOptions options;
  options.program = named_program(words.program, kUsage);
  if (options.program == nullptr) return 2;
  if (!out_folder_there(words)) return 2;
  const InputFormat* format = input_format_of(options.program->name);
  options.solution = words.solution;
  options.seed = words.seed ? *words.seed : fresh_seed();
  options.instances = words.instances;
  options.seconds = words.seconds;
  options.out_file = words.out_file;
  // The format's max_size is both the default and the ceiling. With a max_size of 500, no --max-n
  // gives 500, --max-n 800 gives 500 and --max-n 20 gives 20.
  options.max_n = std::min<std::uint32_t>(words.max_n.value_or(format->max_size), format->max_size);
  options.limits = words.limits;
  options.eol = words.eol;
  options.checker = words.checker;
  return run_stress(options);
}

// What --help ends with: the exit statuses, and what becomes of what is there.
constexpr const char* kFooter =
    "Exit status: 0 when no instance tried tells the solution from the reference solver; 1 when "
    "one does, or the stress cannot be run; 2 on bad usage.\n"
    "The failing instance and its answer replace what stands at --out and beside it, each only "
    "once complete; nothing else is written outside a private folder under TMPDIR.";

std::function<int()> declare(CLI::App& app) {
  app.footer(kFooter);
  // The options added below keep references to these fields and are filled in when the command
  // line is parsed, after this function has returned. The returned lambda holds a copy of the
  // pointer, which keeps the fields alive until then.
  auto words = std::make_shared<StressWords>();
  add_solution_arguments(app, words->program, words->solution);
  app.add_option("--seed", words->seed,
                 "seed of the random source (0 ... 4294967295); printed, so a run can be "
                 "repeated. Default: from the clock")
      ->check(whole_number_from(0, 4294967295LL));
  // capture_default_str copies the field's present value into the help text, so the 1000 shown
  // there comes from StressWords.
  app.add_option("--instances", words->instances, "instances to try")
      ->check(whole_number_from(1, 1000000000))
      ->capture_default_str();
  // The lower bound keeps a given time above 0, because seconds == 0 means that no time was given
  // and the count of instances decides.
  app.add_option("--time", words->seconds, "stop after this many seconds instead")
      ->check(number_from(0.001, 1e6));
  app.add_option("--out", words->out_file,
                 "where the failing instance goes (its answer beside, .in turned into .ans). "
                 "Default: PROGRAM-failing.in");
  // One bound for all programs, as the program is not known while options are declared; run lowers
  // the value to the program's own limit.
  app.add_option("--max-n", words->max_n, "draw no instance larger than this")
      ->check(whole_number_from(1, 1000));
  add_limit_options(app, words->limits, "run of the solution");
  add_eol_option(app, words->eol,
                 "lf or crlf: the line ends of the instances fed to the solution and of the "
                 "failing instance written. Default: lf, as every package and the statement "
                 "have them; crlf for the programs' own files",
                 true);
  add_checker_option(
      app, words->checker,
      "the output checker (a source or a program) in the Kattis output validator's "
      "interface: run as CHECKER INPUT ANSWER FEEDBACK_DIR with the output on its "
      "standard input, the reference solver's answers as ANSWER; exit 42 accepts, 43 "
      "rejects. Default: the token check");
  return [words] { return run(*words); };
}

}  // namespace

// A const object at namespace scope is local to its file by default; extern makes it visible to
// the code that lists the commands.
extern const Command kStressCommand{
    "stress",
    "Stress a solution against the reference solver on fresh random "
    "instances, small ones first; shrink and write the first that fails",
    kUsage, declare};
