/*
 * Runs a shell command with its output and errors captured in a temporary folder, and returns both
 * texts with the exit status.
 */
#include "tests/tool_run.h"

#include <sys/wait.h>

#include <cstdlib>

#include "tests/file_contents.h"
#include "tests/temp_folder.h"

ToolRun run_shell(std::string command) {
  const std::size_t at = command.find("TESTSETS");
  if (at != std::string::npos) command.replace(at, 8, PROGRAM_TESTSETS);
  TempFolder capture;
  const std::string full = command + " >" + (capture / "out").string() + " 2>" +
                           (capture / "err").string() + " </dev/null";
  const int status = std::system(full.c_str());
  // A shell that did not exit normally, as when a signal killed it, gives -1.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(capture / "out"),
          read_file(capture / "err")};
}

ToolRun run_tool(const std::string& arguments) { return run_shell("TESTSETS " + arguments); }
