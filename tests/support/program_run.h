// A built program run the way a user runs it: in a folder of its own, with
// nothing on standard input, its output streams and its exit kept for the
// test to look at.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// A built program by its name and the path the tests run it by; PrintTo
// names the case in parameterised tests' names and messages.
struct Program {
  const char* name;
  const char* path;
};
inline void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

struct ProgramRun {
  int exit_status = -1;  // -1 when the program did not exit normally
  int signal = 0;        // the signal that ended it, if one did
  std::string standard_output;
  std::string standard_error;
};

struct RunOptions {
  // Words put before the program, e.g. {"setpriv", "--reuid=65534", ...}.
  std::vector<std::string> prefix;
  // Standard output goes to this file instead of being captured.
  std::string standard_output_path;
};

// Runs program in folder with no arguments and standard input from /dev/null.
ProgramRun run_program(const std::string& program, const std::filesystem::path& folder,
                       const RunOptions& options = {});
// The same for a command's words: the program and its arguments.
ProgramRun run_command(const std::vector<std::string>& command, const std::filesystem::path& folder,
                       const RunOptions& options = {});

// The words that run a program as an unprivileged user, for tests of refused
// access that root would not see.
std::vector<std::string> unprivileged_prefix();
// The same for a program run under Wine: the prefix folder, made here and
// given to that user, is the user's own Wine prefix. Empty when the folder
// cannot be given.
std::vector<std::string> unprivileged_wine_prefix(const std::filesystem::path& wine_prefix);
