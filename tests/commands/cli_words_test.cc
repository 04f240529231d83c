// The tool's words about itself: its version, each command's exit statuses
// in its --help, and a word that is no number said to be none.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace {

ProgramRun tool(std::vector<std::string> words) {
  TempFolder folder;
  words.insert(words.begin(), PROGRAM_TESTSETS);
  return run_command(words, folder.path());
}

TEST(ToolWords, VersionNamesTheVersionAndTheCommit) {
  const ProgramRun run = tool({"--version"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_TRUE(
      std::regex_match(run.standard_output, std::regex("testsets [0-9]+\\.[0-9]+\\.[0-9]+"
                                                       "( \\(commit [0-9a-f]+(-dirty)?\\))?\n")))
      << run.standard_output;
}

TEST(ToolWords, EveryCommandsHelpGivesItsExitStatuses) {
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

// Every option that takes a number in a range refuses a word in one form,
// naming the option and its range, whatever the word and the option's type.
TEST(ToolWords, ANumberOutOfItsRangeIsRefusedInOneForm) {
  const struct {
    std::vector<std::string> words;
    const char* said;
  } cases[] = {
      {{"generate", "tree", "--jobs", "abc"},
       "testsets: --jobs: abc is not a whole number from 1 to 4096\n"},
      {{"verify", "tree", "--jobs", "2x"},
       "testsets: --jobs: 2x is not a whole number from 1 to 4096\n"},
      {{"generate", "tree", "--jobs", "0"},
       "testsets: --jobs: 0 is not a whole number from 1 to 4096\n"},
      {{"verify", "tree", "--jobs", "99999999999"},
       "testsets: --jobs: 99999999999 is not a whole number from 1 to 4096\n"},
      {{"generate", "tree", "--time-limit", "0"},
       "testsets: --time-limit: 0 is not a number from 0.001 to 3600\n"},
      {{"generate", "tree", "--memory-limit", "-5"},
       "testsets: --memory-limit: -5 is not a whole number from 1 to 1048576\n"},
      {{"run", "tea", "x.py", "--time-limit", "0"},
       "testsets: --time-limit: 0 is not a number from 0.01 to 3600\n"},
      {{"run", "tea", "x.py", "--memory-limit", "1.5"},
       "testsets: --memory-limit: 1.5 is not a whole number from 8 to 1048576\n"},
      {{"stress", "tea", "x.py", "--seed", "-1"},
       "testsets: --seed: -1 is not a whole number from 0 to 4294967295\n"},
      {{"stress", "tea", "x.py", "--instances", "0"},
       "testsets: --instances: 0 is not a whole number from 1 to 1000000000\n"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = tool(c.words);
    EXPECT_EQ(run.exit_status, 2) << c.said;
    EXPECT_TRUE(run.standard_error.starts_with(c.said)) << run.standard_error;
  }
}

// The words of a refusal say what to do: the programs there are, why
// --tests cannot go with a layout always archived, and a --out folder that
// is not there, said before any work.
TEST(ToolWords, RefusalsSayWhatThereIs) {
  const struct {
    std::vector<std::string> words;
    const char* said;
  } cases[] = {
      {{"generate", "Tree"},
       "testsets: unknown program 'Tree': the programs are wheel, kestrin, tree and tea\n"},
      {{"generate", "--layout", "domjudge", "--tests", "5"},
       "testsets: --tests cannot go with the domjudge layout: its package is always an archive, "
       "written whole\n"},
      {{"generate", "tree", "--zip", "--tests", "5"},
       "testsets: --tests cannot go with --zip: an archive is written whole\n"},
      {{"stress", "tea", "missing.py", "--out", "missing/fail.in"},
       "testsets: --out missing/fail.in: no folder missing to write it in (No such file or "
       "directory)\n"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = tool(c.words);
    EXPECT_EQ(run.exit_status, 2) << c.said;
    EXPECT_TRUE(run.standard_error.starts_with(c.said)) << run.standard_error;
  }
}

}  // namespace
