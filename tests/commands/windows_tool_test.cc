// The Windows tool as a user meets it, run under Wine: names outside ASCII
// serve generate, verify and run as on Linux; a full disk and a destination
// it may not write each stop generate with a line naming the path in the
// host's own words, a non-zero exit, and the earlier package as it was. The full disk is a small
// tmpfs mounted as root; the refused destination is a folder of root's, written by an unprivileged
// user in a Wine prefix of that user's own.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support/file_contents.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

std::string lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The first line the tool wrote: after Wine's own, which name the prefix
// that a first run in it has made.
std::string first_line_of_the_tool(const std::string& text) {
  std::size_t start = 0;
  while (text.compare(start, 6, "wine: ") == 0 && text.find('\n', start) != std::string::npos) {
    start = text.find('\n', start) + 1;
  }
  return text.substr(start, text.find('\n', start) - start);
}

// An earlier package: tree's folder with a file of the setter's in it.
void make_earlier_package(const fs::path& out) {
  fs::create_directory(out / "tree");
  write_file(out / "tree" / "old.txt", "old\n");
}

// generate refused: its first line names the destination and holds the
// host's word for the fault; nothing under out changed.
void expect_refused(const fs::path& out, const ProgramRun& run, const char* word) {
  EXPECT_NE(run.exit_status, 0);
  const std::string first_line = first_line_of_the_tool(run.standard_error);
  EXPECT_NE(first_line.find(out.string()), std::string::npos) << run.standard_error;
  EXPECT_NE(lowercase(first_line).find(word), std::string::npos) << run.standard_error;
  EXPECT_EQ(run.standard_error.find("Runtime error"), std::string::npos) << run.standard_error;
  EXPECT_EQ(files_under(out).size(), 1u);
  EXPECT_EQ(read_file(out / "tree" / "old.txt"), "old\n");
}

TEST(WindowsTool, AFullDiskIsNamedAndTheEarlierPackageKept) {
  TempFolder folder;
  const fs::path disk = folder / "disk";
  fs::create_directory(disk);
  if (::geteuid() != 0) GTEST_SKIP() << "a tmpfs is mounted by root only";
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m") != 0) {
    GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
  }
  make_earlier_package(disk);
  const ProgramRun run =
      run_command({PROGRAM_TESTSETS, "generate", "tree", "--out", disk.string()}, folder.path());
  expect_refused(disk, run, "space");
  ::umount2(disk.c_str(), MNT_DETACH);
}

// Wine refuses to write into a folder only where the host does, so as root
// the tool runs as an unprivileged user.
TEST(WindowsTool, ADestinationItMayNotWriteIsNamedAndTheEarlierPackageKept) {
  TempFolder folder;
  const fs::path out = folder / "out";
  fs::create_directory(out);
  make_earlier_package(out);
  const fs::perms readable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec;
  for (const fs::path& path : {folder.path(), out, out / "tree"}) fs::permissions(path, readable);
  RunOptions options;
  if (::geteuid() == 0) {
    options.prefix = unprivileged_wine_prefix(WINE_PREFIX_UNPRIVILEGED);
    ASSERT_FALSE(options.prefix.empty());
  } else {
    fs::permissions(out, fs::perms::owner_write, fs::perm_options::remove);
  }
  const ProgramRun run = run_command({PROGRAM_TESTSETS, "generate", "tree", "--out", out.string()},
                                     folder.path(), options);
  expect_refused(out, run, "denied");
  fs::permissions(out, fs::perms::owner_all, fs::perm_options::add);
}

// The layout names a package's files with '/' between folders; a folder
// package walked on Windows, where the path's separator is '\\', is the same
// package: verify finds no file of it extra.
TEST(WindowsTool, AFolderPackageInSubfoldersVerifiesWithNoFileExtra) {
  TempFolder folder;
  const ProgramRun made = run_command(
      {PROGRAM_TESTSETS, "generate", "tree", "--layout", "kattis", "--out", folder.path().string()},
      folder.path());
  ASSERT_EQ(made.exit_status, 0) << made.standard_error;
  const ProgramRun run = run_command(
      {PROGRAM_TESTSETS, "verify", "tree", "--layout", "kattis", "--dir", folder.path().string()},
      folder.path());
  EXPECT_EQ(run.exit_status, 0) << run.standard_output;
  EXPECT_NE(run.standard_output.find(" 0 missing; 0 extra\n"), std::string::npos)
      << run.standard_output;
}

// A name in any script: generate, verify and run with a folder and a
// solution whose names hold Polish, accented and Chinese letters.
TEST(WindowsTool, NamesOutsideAsciiServeGenerateVerifyAndRun) {
  TempFolder folder;
  const fs::path out =
      folder / "\xC5\x81\xC3\xB3\x64\xC5\xBA \xC3\xA9 \xC3\xBC" / "\xE8\xA9\xA6\xE9\xA8\x93";
  fs::create_directories(out);
  const ProgramRun made =
      run_command({PROGRAM_TESTSETS, "generate", "tree", "--out", out.string()}, folder.path());
  ASSERT_EQ(made.exit_status, 0) << made.standard_error;
  EXPECT_EQ(files_under(out / "tree").size(), 144u);
  const ProgramRun verified =
      run_command({PROGRAM_TESTSETS, "verify", "tree", "--dir", out.string()}, folder.path());
  EXPECT_EQ(verified.exit_status, 0) << verified.standard_output << verified.standard_error;
  // A byte changed is found there, and the file named in the tool's text.
  std::string input = read_file(out / "tree" / "tree.i01");
  input[0] = input[0] == '1' ? '2' : '1';
  write_file(out / "tree" / "tree.i01", input);
  const ProgramRun damaged =
      run_command({PROGRAM_TESTSETS, "verify", "tree", "--dir", out.string()}, folder.path());
  EXPECT_EQ(damaged.exit_status, 1) << damaged.standard_output << damaged.standard_error;
  EXPECT_NE(damaged.standard_output.find("tree.i01"), std::string::npos) << damaged.standard_output;

  const fs::path solution = out / "\xE8\xA7\xA3\xE7\xAD\x94 \xC3\xBC.exe";
  fs::copy_file(fs::path(WINDOWS_JUDGE_DIR) / "tea" / "accepted.exe", solution);
  const ProgramRun judged = run_command(
      {PROGRAM_TESTSETS, "run", "tea", solution.string(), "--tests", "1-2"}, folder.path());
  EXPECT_EQ(judged.exit_status, 0) << judged.standard_output << judged.standard_error;
  EXPECT_NE(judged.standard_output.find("\nAC 2/2; slowest "), std::string::npos)
      << judged.standard_output << judged.standard_error;
}

}  // namespace
