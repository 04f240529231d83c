// The built testsets run from a shell line as a user types it, with its exit
// status and both streams kept.
#pragma once

#include <string>

struct ToolRun {
  int status = -1;  // -1 when the shell did not exit normally
  std::string out;
  std::string err;
};

// Runs a shell command line that holds "TESTSETS" where the tool goes, with
// nothing on standard input.
ToolRun run_shell(std::string command);
// Runs the tool with the arguments, written as on a shell line.
ToolRun run_tool(const std::string& arguments);
