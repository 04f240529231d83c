// One command of the tool as the command line's table holds it: its name,
// its line in --help, its usage line, and the step that declares its options
// on its CLI11 subcommand and hands back the work to run once they are parsed.
// A new command is one file defining one Command; cli.cc loops over the table.
#pragma once

#include <functional>

namespace CLI {
class App;
}

struct Command {
  const char* name;
  const char* description;  // one line, for --help
  const char* usage;        // "usage: testsets NAME ..."
  // Declares the options on app, keeping their values in storage the
  // returned function owns; that function runs the command with them and
  // returns its exit status (2 for bad usage found only then).
  std::function<int()> (*declare)(CLI::App& app);
};
