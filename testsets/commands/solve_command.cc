// testsets solve on the command line: a program, the files to answer and
// --out.
#include <memory>

#include "testsets/commands/command.h"
#include "testsets/commands/shared_options.h"
#include "testsets/commands/solve.h"

namespace {

constexpr const char* kUsage = "usage: testsets solve PROGRAM FILE ... [--out FILE]";

struct SolveWords {
  std::string program;
  SolveOptions options;
};

// What --help ends with: the exit statuses, and what becomes of what is there.
constexpr const char* kFooter =
    "Exit status: 0 when every file is answered; 1 when one cannot be read or its reading stops "
    "(where it stopped is shown); 2 on bad usage.\n"
    "With --out FILE, an existing FILE is replaced only once every file is answered; otherwise it "
    "is left as it was.";

std::function<int()> declare(CLI::App& app) {
  app.footer(kFooter);
  auto words = std::make_shared<SolveWords>();
  app.add_option("PROGRAM", words->program, program_names_help())->required();
  app.add_option("FILE", words->options.files, "test input files, answered in order")->required();
  app.add_option(
         "--out", words->options.out_file,
         "write the answers to this file (once all are answered) instead of standard output")
      ->check(kPath);
  return [words] {
    words->options.program = named_program(words->program, kUsage);
    if (words->options.program == nullptr) return 2;
    return run_solve(words->options);
  };
}

}  // namespace

extern const Command kSolveCommand{"solve",
                                   "Answer test input files with the program's reference solver, "
                                   "as the program answers its own files",
                                   kUsage, declare};
