// testsets generate on the command line: the set options, --out, --zip and
// --no-sync.
#include <memory>

#include "testsets/commands/command.h"
#include "testsets/commands/generate.h"
#include "testsets/commands/report.h"
#include "testsets/commands/shared_options.h"

namespace {

// Serves both as the command's usage in kGenerateCommand and as the line below each usage error
// from run, so an option added in declare has to be added here by hand.
constexpr const char* kUsage =
    "usage: testsets generate [PROGRAM ...] [--out DIR] [--layout LAYOUT] [--eol crlf|lf] [--zip] "
    "[--tests LIST] [--jobs N] [--no-sync] [--time-limit SECONDS] [--memory-limit MIB] "
    "[--license LICENSE] [--author NAME] [--source SOURCE] [--force-defaults] [--extra-tests DIR] "
    "[--small-tests]";

// What the parser fills in and run reads once parsing is done; a field keeps its default here when
// its option is not given.
struct GenerateWords {
  SetChoice set;
  std::string out_folder = ".";
  bool zip = false;
  bool no_sync = false;
};

int run(const GenerateWords& words) {
  auto chosen = chosen_set(words.set, words.zip, kUsage);
  if (!chosen) return 2;
  // The form can be an archive by --zip or by the layout itself, so the refusal names whichever
  // caused it. Only the count is compared: a --tests list that comes to kTestCount tests passes.
  if (chosen->form.zip && chosen->tests.size() != kTestCount) {
    if (words.zip)
      return report_usage_error("--tests cannot go with --zip: an archive is written whole",
                                kUsage);
    return report_usage_error("--tests cannot go with the " +
                                  std::string(chosen->form.layout->name) +
                                  " layout: its package is always an archive, written whole",
                              kUsage);
  }
  GenerateOptions options;
  // The two lists are moved out of chosen, so nothing after these lines may read them there.
  options.programs = std::move(chosen->programs);
  options.out_folder = words.out_folder;
  options.form = chosen->form;
  options.tests = std::move(chosen->tests);
  options.jobs = chosen->jobs;
  options.sync = !words.no_sync;
  options.extra_tests_folder = chosen->extra_tests;
  options.small_tests = chosen->small_tests;
  return run_generate(options);
}

// What --help ends with: the exit statuses, and what becomes of what is there.
constexpr const char* kFooter =
    "Exit status: 0 when every package is written; 1 when one could not be, its destination "
    "left as it was; 2 on bad usage.\n"
    "A package replaces what stands at DIR/PROGRAM or DIR/PROGRAM.zip only once it is complete. "
    "In a folder package the tests and the tool's own files are made afresh and every other file "
    "is kept (the setter's statement, notes, checker, a .git), as are the defaults "
    "(problem.yaml, the statement) unless --force-defaults; with --tests just those tests are "
    "made. --zip over a folder package DIR/PROGRAM archives that folder as it stands, the tool's "
    "files made afresh and version-control folders left out, and leaves the folder as it was; "
    "an existing DIR/PROGRAM.zip is replaced whole.";

// Binds each option to a field of words and returns the function that runs the command. The parser
// writes the fields after this function has returned, so the returned lambda shares ownership of
// words and keeps them alive until run has read them.
std::function<int()> declare(CLI::App& app) {
  app.footer(kFooter);
  auto words = std::make_shared<GenerateWords>();
  add_set_options(app, words->set);
  app.add_option("--out", words->out_folder, "folder to write into")
      ->check(kPath)
      ->capture_default_str();
  app.add_flag("--zip", words->zip, "write each package as DIR/PROGRAM.zip");
  app.add_flag("--no-sync", words->no_sync,
               "for scratch use: do not sync the package to the disk before its move");
  // This flag lands inside words->set, so it reaches chosen_set with the other set options and run
  // does not copy it itself.
  app.add_flag("--force-defaults", words->set.metadata.force_defaults,
               "rewrite the defaults a package holds already (problem.yaml, the statement)");
  return [words] { return run(*words); };
}

}  // namespace

// A const at namespace scope is local to its file by default; extern gives this one the linkage
// that lets other files refer to it.
extern const Command kGenerateCommand{
    "generate", "Write each program's set to DIR/PROGRAM (or DIR/PROGRAM.zip) in a layout", kUsage,
    declare};
