// Faults as a user meets them on Windows: each program of a Windows build,
// run under Wine in a fresh folder where a name it must write is taken by a
// folder or by a read-only file, stops with the host's access-denied code as
// its exit status, after the report and the progress exactly as on Linux;
// what it wrote before is as the locked hashes say, and nothing else moves.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/file_contents.h"
#include "tests/support/program_output.h"
#include "tests/support/program_run.h"
#include "tests/support/sha256.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kAccessDenied = 5;
constexpr int kFailingTest = 3;

class WindowsFault : public ::testing::TestWithParam<Program> {
 protected:
  const Program& program() const { return GetParam(); }
  std::string name(std::string_view kind, int test) const {
    return test_file_name(program().name, kind, test);
  }

  // The run stopped in test 3 with code 5, its report and progress as on
  // Linux; tests 1 and 2 were written in full and nothing after test 3.
  void expect_stop_in_test_three(const fs::path& folder, const ProgramRun& run) const {
    std::size_t start = 0;
    EXPECT_EQ(reported_code(run.standard_output, start), kAccessDenied) << run.standard_output;
    EXPECT_EQ(run.standard_output.substr(0, start), progress_before_failure_in(kFailingTest));
    EXPECT_EQ(run.exit_status, kAccessDenied);
    const auto hashes = read_hash_list(TEST_DATA_DIR "/output_hashes.txt");
    for (int test = 1; test < kFailingTest; ++test) {
      for (const char* kind : {"i", "o"}) {
        const std::string file = name(kind, test);
        EXPECT_EQ(sha256_hex(read_file(folder / file)), hashes.at(file)) << file;
      }
    }
    EXPECT_FALSE(fs::exists(folder / name("i", kFailingTest + 1)));
  }
};

TEST_P(WindowsFault, FolderInPlaceOfATestInputFileStopsWithCode5) {
  TempFolder folder;
  fs::create_directory(folder / name("i", kFailingTest));
  const ProgramRun run = run_program(program().path, folder.path());
  expect_stop_in_test_three(folder.path(), run);
  EXPECT_TRUE(fs::is_empty(folder / name("i", kFailingTest)));
}

TEST_P(WindowsFault, FolderInPlaceOfAnAnswerFileStopsWithCode5) {
  TempFolder folder;
  fs::create_directory(folder / name("o", kFailingTest));
  const ProgramRun run = run_program(program().path, folder.path());
  expect_stop_in_test_three(folder.path(), run);
  EXPECT_TRUE(fs::is_empty(folder / name("o", kFailingTest)));
}

// Wine refuses to write a read-only file only where the host does, so as
// root the program runs as an unprivileged user, in a Wine prefix of that
// user's own.
TEST_P(WindowsFault, ReadOnlyTestInputFileStopsWithCode5AndIsKept) {
  TempFolder folder;
  fs::permissions(folder.path(), fs::perms::all);
  const fs::path kept = folder / name("i", kFailingTest);
  write_file(kept, "kept\r\n");
  fs::permissions(kept, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  RunOptions options;
  if (::geteuid() == 0) {
    options.prefix = unprivileged_wine_prefix(WINE_PREFIX_UNPRIVILEGED);
    ASSERT_FALSE(options.prefix.empty());
  }
  const ProgramRun run = run_program(program().path, folder.path(), options);
  expect_stop_in_test_three(folder.path(), run);
  EXPECT_EQ(read_file(kept), "kept\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Programs, WindowsFault,
    ::testing::Values(Program{"wheel", PROGRAM_WHEEL}, Program{"kestrin", PROGRAM_KESTRIN},
                      Program{"tree", PROGRAM_TREE}, Program{"tea", PROGRAM_TEA}),
    [](const ::testing::TestParamInfo<Program>& param) { return std::string(param.param.name); });

}  // namespace
