// testsets run on the command line: PROGRAM and SOLUTION (or --submissions),
// the tests, the limits, --dir and the rest, checked and made into the run's
// options (its work in run.*).
#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

#include "testsets/commands/command.h"
#include "testsets/commands/limit_options.h"
#include "testsets/commands/report.h"
#include "testsets/commands/run.h"
#include "testsets/commands/shared_options.h"
#include "testsets/commands/solution_choice.h"
#include "testsets/sets/chosen_tests.h"
#include "testsets/sets/extra_tests.h"
#include "testsets/sets/set_maker.h"

namespace {

// Goes out with each bad-usage report made in chosen_options and is handed to kRunCommand as well.
// It is written by hand, so an option added in declare has to be added here too.
constexpr const char* kUsage =
    "usage: testsets run PROGRAM (SOLUTION | --submissions [DIR]) [--tests LIST] [--time-limit "
    "SECONDS] "
    "[--memory-limit MIB] [--processes N] [--isolation best|strict] [--box-ids FIRST] [--jobs N] "
    "[--eol lf|crlf] [--format text|json] [--dir DIR [--layout LAYOUT]] [--extra-tests DIR] "
    "[--small-tests] [--checker SOURCE] [--keep-failing DIR]";

// The words as the parser leaves them: declare binds each option to a field by reference, and
// chosen_options turns the filled fields into RunOptions. An optional field tells an option not
// given from one given with an empty value, which matters most for --submissions. The initializers
// are the defaults that hold when an option is absent.
struct RunWords {
  std::string program;
  std::string solution;
  std::optional<std::string> tests;
  LimitChoice limits;
  int jobs = default_jobs();
  std::string format = "text";
  std::string eol;  // empty: LF, or the package's own with --dir
  std::optional<std::string> folder;
  std::optional<std::string> layout;
  std::optional<std::string> extra_tests;  // the setter's tests' folder
  bool small_tests = false;
  // The folder of solutions by verdict; empty: the package's own.
  std::optional<std::string> submissions;
  std::optional<std::string> checker;       // the output checker's source, over the package's
  std::optional<std::string> keep_failing;  // where the failing tests are kept
};

// What is wrong with the words' choices together, or nullptr.
const char* usage_refusal(const RunWords& words) {
  // True when both or neither are given. With SOLUTION and --submissions both sides are false, and
  // with neither both are true; one of them alone makes the sides differ and passes.
  if (words.solution.empty() == !words.submissions)
    return words.submissions ? "SOLUTION and --submissions: give one of them"
                             : "SOLUTION is required";
  // A bare --submissions holds an empty string, which stands for the package's own solutions, so
  // there has to be a package to take them from.
  if (words.submissions && words.submissions->empty() && !words.folder)
    return "--submissions without a folder judges the package's: give --dir";
  if (words.submissions && words.keep_failing)
    return "--keep-failing keeps one solution's failing tests: give SOLUTION";
  if (words.submissions && words.format == "json") return "--submissions reports in text alone";
  if (words.layout && !words.folder)
    return "--layout names the layout of the package in --dir: give --dir too";
  // eol stays empty unless --eol was typed, so even an explicit lf is refused together with --dir.
  if (words.folder && !words.eol.empty())
    return "--eol: with --dir the package's files are fed as they are";
  return nullptr;
}

// The words turned into the run's options; nullopt after reporting bad
// usage (exit 2), or a setter's test that cannot be read (exit 1).
std::optional<RunOptions> chosen_options(const RunWords& words, int* status) {
  *status = 2;
  // The status set above covers every bad-usage return below; only a failure to gather the
  // setter's tests changes it to 1. On success it is left at 2, and run does not look at it.
  RunOptions options;
  options.program = named_program(words.program, kUsage);
  if (options.program == nullptr) return std::nullopt;
  options.tests = all_tests();
  // Kept apart from the list itself: a --tests list that happens to name every number still leaves
  // this false, and the sample is then not judged.
  options.all_tests = !words.tests;
  if (words.tests) {
    std::string error;
    // The parser takes --tests as any text, so this is where a malformed list is caught.
    if (!parse_test_list(*words.tests, &options.tests, &error)) {
      report_usage_error("--tests: " + error, kUsage);
      return std::nullopt;
    }
  }
  if (words.extra_tests || words.small_tests) {
    // Refused before gather_extra_tests is called, so no setter's tests are gathered for a run
    // whose tests come from a package.
    if (words.folder) {
      report_usage_error(
          "--extra-tests and --small-tests make tests, which --dir does not: the package's own "
          "tests after the 72 are judged",
          kUsage);
      return std::nullopt;
    }
    std::string error;
    // The path and whether it was given travel separately, because value_or turns a missing option
    // into an empty path and --small-tests may be asked for without any folder.
    if (!gather_extra_tests(*options.program, words.extra_tests.value_or(""),
                            words.extra_tests.has_value(), words.small_tests, &options.extras,
                            &error)) {
      // Reported without the usage text: the command line was well formed, and it is the tests
      // that could not be had.
      report_error(error);
      *status = 1;
      return std::nullopt;
    }
  }
  if (const char* refusal = usage_refusal(words)) {
    report_usage_error(refusal, kUsage);
    return std::nullopt;
  }
  // From here on exactly one of solution and submissions is set, as usage_refusal has turned away
  // the other cases.
  options.solution = words.solution;
  options.limits = words.limits;
  options.jobs = words.jobs;
  // The check on --format admits text and json alone, so anything but json is text.
  options.json = words.format == "json";
  options.eol = words.eol;
  options.folder = words.folder;
  options.layout = words.layout;
  options.submissions = words.submissions;
  options.checker = words.checker;
  options.keep_failing = words.keep_failing;
  return options;
}

// Gives run_run's exit status when the words make valid options, else the one chosen_options set
// after reporting the trouble itself.
int run(const RunWords& words) {
  int status = 0;
  const std::optional<RunOptions> options = chosen_options(words, &status);
  return options ? run_run(*options) : status;
}

// What --help ends with: the exit statuses, and what becomes of what is there.
constexpr const char* kFooter =
    "Exit status: 0 when every test (the sample too) is AC, or with --submissions when every "
    "solution gets the verdict its folder expects; 1 when one does not, or a solution or the "
    "tests cannot be made ready; 2 on bad usage.\n"
    "Nothing is written outside a private folder under TMPDIR, removed at the end, but the "
    "failing tests --keep-failing keeps (beside, never over, a file already there).";

// Only declares the options and returns the work to do later: the words still hold their defaults
// here, and the returned function must be called after the parse. The words live in a shared_ptr
// because the app keeps references to their fields after this function has returned.
std::function<int()> declare(CLI::App& app) {
  app.footer(kFooter);
  auto words = std::make_shared<RunWords>();
  add_solution_arguments(app, words->program, words->solution, false);
  add_tests_option(app, words->tests,
                   "just these tests: numbers and ranges such as 57, 5,17-20 or 60-72");
  add_limit_options(app, words->limits, "test");
  add_jobs_option(app, words->jobs, "tests run at once");
  // The last argument only puts lf before crlf among the words the help lists; both are accepted
  // either way.
  add_eol_option(app, words->eol,
                 "lf or crlf: the line ends of the input fed to the solution. Default: lf, as "
                 "every package and the statement have them; crlf for the programs' own files. "
                 "With --dir the package's files are fed as they are",
                 true);
  app.add_option("--format", words->format, "text or json")
      ->check(CLI::IsMember({"text", "json"}))
      ->capture_default_str();
  app.add_option("--dir", words->folder,
                 "read the tests from the package in DIR/PROGRAM instead of making them, with "
                 "the limits its own files set (problem.yaml, domjudge-problem.ini, problem.xml, "
                 "task.yaml) where --time-limit and --memory-limit are not given");
  add_layout_option(app, words->layout,
                    "the layout of the package in --dir (default: found from its files)");
  add_extra_test_options(app, words->extra_tests, words->small_tests);
  // Taking zero or one value lets the option stand without DIR. usage_refusal then asks for --dir.
  app.add_option("--submissions", words->submissions,
                 "instead of SOLUTION, judge every solution of the package in --dir (its "
                 "submissions/ folder, or Polygon's tagged ones), or those in DIR's folders named "
                 "by verdict (accepted, wrong_answer, time_limit_exceeded, run_time_error, "
                 "memory_limit_exceeded, output_limit_exceeded, rejected, brute_force), each "
                 "against the verdict its folder expects; exit 1 on any that differs")
      ->expected(0, 1)
      ->default_str("");
  app.add_option("--keep-failing", words->keep_failing,
                 "keep the inputs of the tests not AC in DIR (made where missing), as the "
                 "solution was fed them, each with its answers: PROGRAM-NN.in and .ans; a file "
                 "there already stays as it is");
  add_checker_option(app, words->checker,
                     "the output checker (a source or a program) in the Kattis output validator's "
                     "interface: run as CHECKER INPUT ANSWER FEEDBACK_DIR with the output on its "
                     "standard input, exit 42 accepts, 43 rejects. Default: the package's own in "
                     "--dir (output_validator/ or output_validators/NAME/), else the token check");
  // The copy of the pointer held by the lambda keeps the words alive for as long as the command
  // can still be run.
  return [words] { return run(*words); };
}

}  // namespace

// The extern is needed: a const at namespace scope is otherwise private to its source file, and
// run_command.h, which declares it for others, is not included here.
extern const Command kRunCommand{
    "run",
    "Judge a solution on the program's tests: a verdict per test (AC, WA, "
    "TLE, RTE, MLE, OLE) with its time and memory, then a summary",
    kUsage, declare};
