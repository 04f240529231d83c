// testsets summary on the command line: the programs (or one program and
// hand-made files), --format, --svg and --dir.
#include <memory>

#include "testsets/commands/command.h"
#include "testsets/commands/report.h"
#include "testsets/commands/shared_options.h"
#include "testsets/commands/summary.h"
#include "testsets/package/layout.h"
#include "testsets/programs/registry.h"

namespace {

constexpr const char* kUsage =
    "usage: testsets summary [PROGRAM ...] [--format text|csv|json] [--svg FILE] "
    "[--dir DIR [--layout LAYOUT]]\n"
    "       testsets summary PROGRAM FILE ... [--format text|csv|json]";

// Here --svg and --dir are written straight into options, while programs, format and layout stay
// text until run translates them. programs holds every positional word, hand-made files included.
struct SummaryWords {
  std::vector<std::string> programs;
  std::string format = "text";
  std::string layout = std::string(all_layouts().front()->name);
  SummaryOptions options;
};

// Words after the first that name no program are hand-made files of the
// first: "summary tree mine.in".
bool names_files(const std::vector<std::string>& words) {
  // The first word is skipped because it must be a program in either reading; a misspelt one is
  // then looked up as a program, not taken for a file. With no words or one, the loop does not run
  // and the answer is false.
  for (std::size_t k = 1; k < words.size(); ++k) {
    if (program_named(words[k]) == nullptr) return true;
  }
  return false;
}

// Called only when names_files has found a file, so there are at least two words and front() and
// begin() + 1 are valid. Every word after the first is taken as a file, even one that spells a
// program's name.
int run_on_files(SummaryWords& words) {
  const ProblemProfile* program = named_program(words.programs.front(), kUsage);
  if (program == nullptr) return 2;
  // These files are neither made sets nor packages, so --dir has no meaning here. --layout needs
  // no test of its own, since the parser accepts it only together with --dir.
  if (!words.options.svg_file.empty() || !words.options.package_folder.empty()) {
    return report_usage_error("--svg and --dir cannot go with FILE arguments", kUsage);
  }
  // run_summary asserts that exactly one program comes with files. layout stays null on this path,
  // which is fine because run_summary reads it only when there are no files.
  words.options.programs = {program};
  words.options.files.assign(words.programs.begin() + 1, words.programs.end());
  return run_summary(words.options);
}

int run(SummaryWords& words) {
  // The parser lets through only text, csv and json, so the last case stands for text alone.
  words.options.format = words.format == "csv"    ? SummaryFormat::kCsv
                         : words.format == "json" ? SummaryFormat::kJson
                                                  : SummaryFormat::kText;
  // This must come before chosen_programs, which would take a word like mine.in for a program's
  // name.
  if (names_files(words.programs)) return run_on_files(words);
  const auto programs = chosen_programs(words.programs, kUsage);
  if (!programs) return 2;
  words.options.programs = *programs;
  words.options.layout = layout_named(words.layout);
  return run_summary(words.options);
}

// What --help ends with: the exit statuses, and what becomes of what is there.
constexpr const char* kFooter =
    "Exit status: 0 when the figures are shown; 1 when a set could not be made or the image "
    "could not be written; 2 on bad usage.\n"
    "With --svg FILE, an existing FILE is replaced only once the image is complete.";

std::function<int()> declare(CLI::App& app) {
  app.footer(kFooter);
  auto words = std::make_shared<SummaryWords>();
  app.add_option("PROGRAM", words->programs,
                 program_names_help() +
                     "; all four when none is named. A PROGRAM followed by words that name no "
                     "program summarises those hand-made input files, answered by its reference "
                     "solver");
  app.add_option("--format", words->format, "text, csv or json")
      ->check(CLI::IsMember({"text", "csv", "json"}))
      ->capture_default_str();
  app.add_option("--svg", words->options.svg_file,
                 "also draw it into this SVG file: per program, the share of YES and the range "
                 "of n per test")
      ->check(kPath);
  // The pointer is kept so that --layout can be tied to this option by needs: --layout without
  // --dir is then a usage error, while the default layout alone does not ask for --dir.
  CLI::Option* folder =
      app.add_option("--dir", words->options.package_folder,
                     "summarise the packages DIR/PROGRAM already there instead of making the sets")
          ->check(CLI::ExistingDirectory);
  add_layout_option(app, words->layout, "the packages' layout, with --dir")
      ->needs(folder)
      ->capture_default_str();
  return [words] { return run(*words); };
}

}  // namespace

extern const Command kSummaryCommand{
    "summary",
    "Make the sets afresh and show what each test holds: instances, bytes, smallest and largest "
    "n, YES and NO, with totals per program",
    kUsage, declare};
