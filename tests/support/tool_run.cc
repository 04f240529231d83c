#include "tests/support/tool_run.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>

#include "tests/support/file_contents.h"
#include "tests/support/temp_folder.h"

namespace {

// The tool's words with the paths it joined written as this host writes
// them: a Windows tool joins a folder and a name with a backslash, which the
// suites' expected paths, made here, write as '/'.
std::string as_shown_here(std::string text) {
#ifdef TOOL_ON_WINDOWS
  std::replace(text.begin(), text.end(), '\\', '/');
#endif
  return text;
}

}  // namespace

ToolRun run_shell(std::string command) {
  const std::size_t at = command.find("TESTSETS");
  if (at != std::string::npos) command.replace(at, 8, PROGRAM_TESTSETS);
  TempFolder capture;
  const std::string full = command + " >" + (capture / "out").string() + " 2>" +
                           (capture / "err").string() + " </dev/null";
  const int status = std::system(full.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, as_shown_here(read_file(capture / "out")),
          as_shown_here(read_file(capture / "err"))};
}

ToolRun run_tool(const std::string& arguments) { return run_shell("TESTSETS " + arguments); }
