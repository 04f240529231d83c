// Run-time errors as a user sees them: the built program is run where it
// cannot write, and its standard output and exit status are looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {

const std::regex kReport(
    "Runtime error ([0-9]+) at 0x[0-9A-F]{8}\r\n(  0x[0-9A-F]{8}\r\n)+\r\n");

// The code in a report that stands at the end of the output, or -1.
int reported_code(const std::string& output, std::size_t& report_start) {
  std::smatch match;
  if (!std::regex_search(output, match, kReport)) return -1;
  if (match.suffix().length() != 0) return -1;
  report_start = static_cast<std::size_t>(match.position(0));
  return std::stoi(match[1]);
}

TEST(RunTimeError, ReadOnlyFolderStopsWithCode5) {
  TempFolder folder;
  fs::permissions(folder.path(), fs::perms::all);  // the unprivileged user may enter
  const fs::path out = folder / "out";
  fs::create_directory(out);
  fs::permissions(out, fs::perms::owner_read | fs::perms::owner_exec |
                           fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
  RunOptions options;
  options.prefix = unprivileged_prefix();
  const ProgramRun run = run_program(PROGRAM_TEA, out, options);
  std::size_t start = 0;
  EXPECT_EQ(reported_code(run.standard_output, start), 5) << run.standard_output;
  EXPECT_EQ(run.standard_output.substr(0, start), "-");
  EXPECT_EQ(run.exit_status, 5);
  EXPECT_TRUE(fs::is_empty(out));
}

TEST(RunTimeError, DirectoryInPlaceOfAnAnswerFileStopsWithCode5) {
  TempFolder folder;
  fs::create_directory(folder / "tea.o03");
  const ProgramRun run = run_program(PROGRAM_TEA, folder.path());
  std::size_t start = 0;
  EXPECT_EQ(reported_code(run.standard_output, start), 5) << run.standard_output;
  EXPECT_EQ(run.standard_output.substr(0, start), "-\b+-\b+-");
  EXPECT_EQ(run.exit_status, 5);
  // The first two tests are complete.
  EXPECT_EQ(read_file(folder / "tea.i01").size(), 54030u);
  EXPECT_EQ(read_lines(folder / "tea.o01").size(), 50u);
  EXPECT_EQ(read_lines(folder / "tea.o02").size(), 100u);
}

}  // namespace
