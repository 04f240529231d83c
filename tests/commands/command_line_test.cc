// The command line of testsets: bad usage of every command named in one line
// with the usage and exit status 2, nothing written; and the help asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"
#include "tests/support/tool_run.h"

namespace fs = std::filesystem;

namespace {

TEST(CommandLine, BadUsageNamesTheWordAndExitsTwo) {
  struct Case {
    const char* arguments;
    const char* named;
  };
  const Case cases[] = {
      {"generate nosuch", "nosuch"},
      {"frobnicate", "frobnicate"},
      {"generate --colour", "--colour"},
      {"verify --layout zigzag", "zigzag"},
      {"generate --eol cr", "cr"},
      {"", "subcommand"},
      {"generate --tests 0", "test 0 is outside 1-72"},
      {"verify --tests 5,x", "'x' is not a test number"},
      {"generate --tests 1-73", "test 73 is outside"},
      {"generate --jobs 0", "--jobs"},
      {"generate --tests 5 --zip", "--zip"},
      {"generate --tests ''", "'' is not a test number"},
      {"verify --tests 1-", "'1-' is not a range of tests"},
      {"generate --out ''", "--out: an empty path"},
      {"summary --svg ''", "--svg: an empty path"},
      {"solve tea /dev/null --out ''", "--out: an empty path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    TempFolder folder;
    const ToolRun run = run_shell("cd " + folder.path().string() + " && TESTSETS " + c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("usage: testsets"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_empty(folder.path()));
  }
  for (const char* help : {"--help", "generate --help", "verify --help"}) {
    const ToolRun run = run_tool(help);
    EXPECT_EQ(run.status, 0) << help;
    EXPECT_NE(run.out.find("Usage:"), std::string::npos) << help;
  }
  EXPECT_NE(run_tool("generate --help").out.find("lf for kattis"), std::string::npos);
}

}  // namespace
