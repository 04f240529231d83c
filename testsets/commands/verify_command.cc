// testsets verify on the command line: the set options, --dir, --zip and --format.
#include <memory>

#include "testsets/commands/command.h"
#include "testsets/commands/shared_options.h"
#include "testsets/commands/verify.h"

namespace {

// Given both to chosen_set and to kVerifyCommand, so a change to an option in declare has to be
// made here by hand as well.
constexpr const char* kUsage =
    "usage: testsets verify [PROGRAM ...] [--dir DIR] [--layout LAYOUT] [--eol crlf|lf] "
    "[--zip] [--tests LIST] [--jobs N] [--format text|json] [--verbose] [--time-limit SECONDS] "
    "[--memory-limit "
    "MIB] "
    "[--license LICENSE] "
    "[--author NAME] [--source SOURCE] [--extra-tests DIR] [--small-tests]";

// The options are bound to these fields by reference, so parsing writes straight into them; an
// option left out keeps the value set here.
struct VerifyWords {
  SetChoice set;
  std::string folder = ".";
  std::string format = "text";
  bool zip = false;
  bool verbose = false;
};

int run(const VerifyWords& words) {
  auto chosen = chosen_set(words.set, false, kUsage);
  // No usable choice ends the run with 2, the bad usage status, before run_verify is reached.
  if (!chosen) return 2;
  VerifyOptions options;
  options.programs = std::move(chosen->programs);
  options.folder = words.folder;
  // Copied whole first, since the line after overwrites its zip field; the other order would lose
  // the --zip answer.
  options.form = chosen->form;
  // A layout always archived is verified as an archive when asked: its
  // files may as well have been unpacked to DIR/PROGRAM.
  options.form.zip = words.zip;
  options.tests = std::move(chosen->tests);
  options.jobs = chosen->jobs;
  // The check on --format lets through just text and json, so false here means text.
  options.json = words.format == "json";
  options.verbose = words.verbose;
  options.extra_tests_folder = chosen->extra_tests;
  options.small_tests = chosen->small_tests;
  return run_verify(options);
}

// What --help ends with: the exit statuses, and what becomes of what is there.
constexpr const char* kFooter =
    "Exit status: 0 when every file matches; 1 when a file differs or is missing, or a set could "
    "not be made; 2 on bad usage.\n"
    "Nothing in DIR is written: each test is made in a private folder under TMPDIR and removed "
    "once compared.";

// Runs before the command line is parsed: it binds the options and returns the work for later. The
// words are shared because the bound references and the returned function outlive this call; a
// local would dangle.
std::function<int()> declare(CLI::App& app) {
  app.footer(kFooter);
  auto words = std::make_shared<VerifyWords>();
  add_set_options(app, words->set);
  app.add_option("--dir", words->folder, "folder the packages stand in")
      ->check(kPath)
      ->capture_default_str();
  app.add_flag("--zip", words->zip,
               "verify DIR/PROGRAM.zip entry by entry, as generate --zip writes it");
  app.add_flag("--verbose", words->verbose,
               "list every extra file, not the first few and a count of the rest");
  app.add_option("--format", words->format, "text, or json: every file's result as one document")
      ->check(CLI::IsMember({"text", "json"}))
      ->capture_default_str();
  return [words] { return run(*words); };
}

}  // namespace

// A namespace-scope const is private to its file by default; extern lets other files link to it.
extern const Command kVerifyCommand{"verify",
                                    "Compare the sets in DIR/PROGRAM (or DIR/PROGRAM.zip) with "
                                    "what the generators make, writing nothing",
                                    kUsage, declare};
