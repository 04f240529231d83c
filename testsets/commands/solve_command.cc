// testsets solve on the command line: a program, the files to answer and
// --out.
#include <algorithm>
#include <memory>

#include "testsets/commands/command.h"
#include "testsets/commands/report.h"
#include "testsets/commands/shared_options.h"
#include "testsets/commands/solve.h"

namespace {

constexpr const char* kUsage =
    "usage: testsets solve PROGRAM FILE ... [--out FILE | --out-dir DIR] [--eol crlf|lf] "
    "[--strict]";

// Where the parser stores the words. program and eol stay text until run turns them into a profile
// and an AnswerEnds; the other arguments go straight into options.
struct SolveWords {
  std::string program;
  std::string eol = "crlf";
  SolveOptions options;
};

// Finishes the options that parsing left as text, then hands them over. Bad usage gives 2 before
// an input is opened; otherwise the status is run_solve's 0 or 1.
int run(SolveWords& words) {
  words.options.program = named_program(words.program, kUsage);
  if (words.options.program == nullptr) return 2;
  // Counted over the whole list, so "- a.in" passes and "- a.in -" is refused: the first reading
  // would leave nothing for the second.
  if (std::count(words.options.files.begin(), words.options.files.end(), "-") > 1)
    return report_usage_error("standard input (-) can be answered once", kUsage);
  // The option's check admits just crlf and lf, so what is not lf here is crlf.
  words.options.eol = words.eol == "lf" ? AnswerEnds::kLf : AnswerEnds::kCrLf;
  return run_solve(words.options);
}

// What --help ends with: the exit statuses, and what becomes of what is there.
constexpr const char* kFooter =
    "An input that is not valid for the problem (as validate checks it) is answered as the "
    "program reads it, with a warning; --strict makes it an error.\n"
    "Exit status: 0 when every file is answered; 1 when one cannot be read, its reading stops "
    "(where it stopped is shown) or, with --strict, it is not valid; 2 on bad usage.\n"
    "With --out FILE, an existing FILE is replaced only once every file is answered; otherwise it "
    "is left as it was.";

// The parser keeps references to the fields of words and fills them after this function has
// returned, so they live on the heap under shared ownership and not on the stack.
std::function<int()> declare(CLI::App& app) {
  app.footer(kFooter);
  auto words = std::make_shared<SolveWords>();
  app.add_option("PROGRAM", words->program, program_names_help())->required();
  app.add_option("FILE", words->options.files,
                 "test input files, answered in order; - for standard input")
      ->required();
  // Kept so that --out-dir can name it as the option it cannot be combined with.
  CLI::Option* out =
      app.add_option("--out", words->options.out_file,
                     "write the answers to this file (once all are answered) instead of "
                     "standard output")
          ->check(kPath);
  // The folder must exist already, or parsing fails; giving --out as well is a parsing error too,
  // so run_solve never gets both destinations.
  app.add_option("--out-dir", words->options.out_folder,
                 "write each input's answers to a file of its own in this folder: NAME.oNN for "
                 "NAME.iNN, X.ans for X.in, else the input's name and .ans")
      ->check(CLI::ExistingDirectory)
      ->excludes(out);
  add_eol_option(app, words->eol, "the answer lines' ends: crlf, as the program writes, or lf")
      ->capture_default_str();
  app.add_flag("--strict", words->options.strict,
               "an input not valid for the problem is an error, not answered");
  // The copy of the pointer held by the returned function keeps the parsed words alive until the
  // command runs.
  return [words] { return run(*words); };
}

}  // namespace

// A const at namespace scope is private to its source file by default; extern lets other files
// refer to it.
extern const Command kSolveCommand{"solve",
                                   "Answer test input files with the program's reference solver, "
                                   "as the program answers its own files",
                                   kUsage, declare};
