// The tool's words about itself: its version, each command's exit statuses
// in its --help, and a word that is no number said to be none.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/program_run.h"
#include "tests/temp_folder.h"

namespace {

// Runs the tool in a temporary folder that is gone on return, so callers can check only the exit
// status and the captured output, not files.
ProgramRun tool(std::vector<std::string> words) {
  TempFolder folder;
  words.insert(words.begin(), PROGRAM_TESTSETS);
  return run_command(words, folder.path());
}

TEST(ToolWords, VersionNamesTheVersionAndTheCommit) {
  const ProgramRun run = tool({"--version"});
  EXPECT_EQ(run.exit_status, 0);
  // regex_match must cover the whole output, so one line with its newline is all that may be
  // printed. The commit part is optional, and so is its -dirty ending.
  EXPECT_TRUE(
      std::regex_match(run.standard_output, std::regex("testsets [0-9]+\\.[0-9]+\\.[0-9]+"
                                                       "( \\(commit [0-9a-f]+(-dirty)?\\))?\n")))
      << run.standard_output;
}

TEST(ToolWords, EveryCommandsHelpGivesItsExitStatuses) {
  // A command added to the tool is covered here only once its name joins this list.
  for (const char* command :
       {"generate", "verify", "validate", "solve", "checkpoints", "summary", "run", "stress"}) {
    const ProgramRun run = tool({command, "--help"});
    EXPECT_EQ(run.exit_status, 0) << command;
    EXPECT_NE(run.standard_output.find("Exit status: 0 when"), std::string::npos) << command;
    EXPECT_NE(run.standard_output.find("2 on bad usage"), std::string::npos) << command;
  }
  EXPECT_NE(tool({"generate", "--help"}).standard_output.find("is replaced whole"),
            std::string::npos);
}

TEST(ToolWords, AJobCountIsAWholeNumberInRange) {
  // The word must be a number to its last character, so "2x" is refused. 99999999999 does not fit
  // in 32 bits, and the message must still repeat it in full and call it out of range.
  const struct {
    const char* word;
    const char* said;
  } cases[] = {
      {"abc", "testsets: --jobs: 'abc' is not a number\n"},
      {"2x", "testsets: --jobs: '2x' is not a number\n"},
      {"0", "testsets: --jobs: 0 is not from 1 to 4096\n"},
      {"99999999999", "testsets: --jobs: 99999999999 is not from 1 to 4096\n"},
  };
  for (const auto& c : cases) {
    for (const char* command : {"generate", "verify"}) {
      const ProgramRun run = tool({command, "tree", "--jobs", c.word});
      EXPECT_EQ(run.exit_status, 2) << command << " " << c.word;
      // Only the start is compared, so more text may follow the message.
      EXPECT_TRUE(run.standard_error.starts_with(c.said)) << run.standard_error;
    }
  }
}

}  // namespace
