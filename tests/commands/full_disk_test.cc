// A disk that fills: verify makes its sets in a small TMPDIR by making
// fewer tests at once, and generate names a full disk in words. The small
// disk is a tmpfs of its own, mounted where the tests may (as root);
// elsewhere they are skipped.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support/generated_sets.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class SmallDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(folder_ / "disk");
    if (::geteuid() != 0) GTEST_SKIP() << "a tmpfs is mounted by root only";
    if (::mount("tmpfs", disk().c_str(), "tmpfs", 0, "size=24m") != 0) {
      GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
    }
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) ::umount2(disk().c_str(), MNT_DETACH);
  }
  fs::path disk() const { return folder_ / "disk"; }

  TempFolder folder_;
  bool mounted_ = false;
};

TEST_F(SmallDisk, VerifyMakesItsSetsInATmpdirSmallerThanTheTestsAtOnce) {
  // tea's 72 tests hold 93 MB, four times the disk; its largest few at once
  // do not fit.
  fs::create_directory(folder_ / "package");
  fs::create_directory_symlink(generated_set("tea"), folder_ / "package" / "tea");
  RunOptions options;
  options.prefix = {"env", "TMPDIR=" + disk().string()};
  const ProgramRun run =
      run_command({PROGRAM_TESTSETS, "verify", "tea", "--jobs", "8", "--dir", "package"},
                  folder_.path(), options);
  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(run.standard_output, "verify: 144 files: 144 match, 0 differ, 0 missing; 0 extra\n");
  EXPECT_TRUE(fs::is_empty(disk())) << "verify left its folder";
}

// summary drops each test once scanned, so it makes the set in the small
// TMPDIR as verify does; run keeps its tests until judged, and says that
// TMPDIR is what filled.
TEST_F(SmallDisk, SummaryFitsTheSmallTmpdirAndRunNamesIt) {
  RunOptions options;
  options.prefix = {"env", "TMPDIR=" + disk().string()};
  const ProgramRun summary =
      run_command({PROGRAM_TESTSETS, "summary", "tea"}, folder_.path(), options);
  EXPECT_EQ(summary.exit_status, 0) << summary.standard_error;
  EXPECT_TRUE(fs::is_empty(disk())) << "summary left its folder";
  const fs::path solution = folder_ / "yes.sh";
  {
    std::FILE* file = std::fopen(solution.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("#!/bin/sh\ncat >/dev/null\necho YES\n", file);
    std::fclose(file);
  }
  fs::permissions(solution, fs::perms::owner_all);
  const ProgramRun run = run_command(
      {PROGRAM_TESTSETS, "run", "tea", solution.string(), "--jobs", "8"}, folder_.path(), options);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(
      run.standard_error.find("; TMPDIR (" + disk().string() + ") is full: give it more room"),
      std::string::npos)
      << run.standard_error;
  EXPECT_TRUE(fs::is_empty(disk())) << "run left its folder";
}

TEST_F(SmallDisk, GenerateNamesAFullDisk) {
  const ProgramRun run =
      run_command({PROGRAM_TESTSETS, "generate", "tea", "--jobs", "8", "--out", disk().string()},
                  folder_.path());
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.standard_error.find("No space left on device"), std::string::npos)
      << run.standard_error;
  EXPECT_EQ(run.standard_error.find("Runtime error"), std::string::npos) << run.standard_error;
  EXPECT_FALSE(fs::exists(disk() / "tea"));
}

}  // namespace
