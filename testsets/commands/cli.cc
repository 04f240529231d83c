#include "testsets/commands/cli.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "testsets/commands/command.h"
#include "testsets/commands/report.h"

// The table of commands, in the order --help lists them: a new command is
// its file <name>_command.cc and its line here.
extern const Command kGenerateCommand;
extern const Command kVerifyCommand;
extern const Command kValidateCommand;
extern const Command kSolveCommand;
extern const Command kCheckpointsCommand;
extern const Command kSummaryCommand;
extern const Command kRunCommand;
extern const Command kStressCommand;

namespace {

constexpr std::array kCommands{
    &kGenerateCommand,     // packages written
    &kVerifyCommand,       // packages checked
    &kValidateCommand,     // input files checked
    &kSolveCommand,        // input files answered
    &kCheckpointsCommand,  // the checkpoint table remade
    &kSummaryCommand,      // what the sets hold
    &kRunCommand,          // a solution judged
    &kStressCommand,       // a solution stressed on fresh instances
};

// "usage: testsets generate|verify|... ... (testsets --help for more)"
std::string tool_usage() {
  std::string usage = "usage: testsets ";
  for (const Command* command : kCommands) {
    if (command != kCommands.front()) usage += "|";
    usage += command->name;
  }
  return usage + " ... (testsets --help for more)";
}

// "testsets 1.0.0 (commit 0a1b2c3d4e5f)", the commit left out where the
// build did not come from a git checkout.
std::string version_line() {
  const std::string commit = TESTSETS_COMMIT;
  return std::string("testsets ") + TESTSETS_VERSION +
         (commit.empty() ? std::string() : " (commit " + commit + ")");
}

// A command as declared on the tool: its subcommand and the work to run.
struct Declared {
  const Command* command;
  CLI::App* app;
  std::function<int()> run;
};

// The usage line of the command that failed to parse.
std::string usage_for(const std::vector<Declared>& declared) {
  for (const Declared& entry : declared) {
    if (entry.app->parsed()) return entry.command->usage;
  }
  return tool_usage();
}

}  // namespace

int run_command_line(int argc, char** argv) {
  CLI::App tool(
      "testsets: the four test sets as judges' packages, and archived sets checked "
      "against the generators.");
  tool.require_subcommand(1);
  // Options are --words on every host: a word led by '/' is an argument (an
  // absolute path), never an option in Windows' style; the subcommands made
  // below take this from the tool.
  tool.allow_windows_style_options(false);
  tool.set_version_flag("--version", version_line(), "the version and the commit it is built from");
  std::vector<Declared> declared;
  for (const Command* command : kCommands) {
    CLI::App* app = tool.add_subcommand(command->name, command->description);
    declared.push_back({command, app, command->declare(*app)});
  }
  // CLI11 takes a word it does not know as a stray argument; name it as
  // the unknown command it is.
  if (argc > 1 && argv[1][0] != '-' &&
      std::none_of(declared.begin(), declared.end(),
                   [&](const Declared& entry) { return entry.app->check_name(argv[1]); })) {
    return report_usage_error(std::string("unknown command '") + argv[1] + "'", tool_usage());
  }
  try {
    tool.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return tool.exit(help);
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) return tool.exit(error);
    return report_usage_error(error.what(), usage_for(declared));
  }
  for (const Declared& entry : declared) {
    if (entry.app->parsed()) return entry.run();
  }
  return report_usage_error("no command was given", tool_usage());
}
