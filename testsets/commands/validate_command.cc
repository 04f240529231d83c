// testsets validate on the command line: a program and the files to check.
#include <memory>

#include "testsets/commands/command.h"
#include "testsets/commands/shared_options.h"
#include "testsets/commands/validate.h"

namespace {

constexpr const char* kUsage = "usage: testsets validate PROGRAM FILE ...";

struct ValidateWords {
  std::string program;
  ValidateOptions options;
};

// What --help ends with: the exit statuses, and what becomes of what is there.
constexpr const char* kFooter =
    "Exit status: 0 when every file is valid; 1 when one is not or cannot be read; 2 on bad "
    "usage. No file is written.";

std::function<int()> declare(CLI::App& app) {
  app.footer(kFooter);
  auto words = std::make_shared<ValidateWords>();
  app.add_option("PROGRAM", words->program, program_names_help())->required();
  app.add_option("FILE", words->options.files, "test input files; - for standard input")
      ->required();
  return [words] {
    words->options.program = named_program(words->program, kUsage);
    if (words->options.program == nullptr) return 2;
    return run_validate(words->options);
  };
}

}  // namespace

extern const Command kValidateCommand{"validate",
                                      "Check test input files against the problem's input format; "
                                      "report the first fault of each as FILE:LINE:COLUMN: what "
                                      "is wrong",
                                      kUsage, declare};
