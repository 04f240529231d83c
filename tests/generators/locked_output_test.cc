// Every byte the four programs write, locked: each program runs in a fresh
// folder and every one of its 144 files and its standard output must have the
// SHA-256 recorded in data/output_hashes.txt. Speed work must leave them so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/support/file_contents.h"
#include "tests/support/program_run.h"
#include "tests/support/sha256.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class LockedOutput : public ::testing::TestWithParam<Program> {};

TEST_P(LockedOutput, EveryFileAndTheOutputMatchTheirHashes) {
  const Program program = GetParam();
  const auto hashes = read_hash_list(TEST_DATA_DIR "/output_hashes.txt");
  TempFolder folder;
  const ProgramRun run = run_program(program.path, folder.path());
  ASSERT_EQ(run.exit_status, 0);
  EXPECT_EQ(sha256_hex(run.standard_output), hashes.at(std::string(program.name) + ".stdout"));
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    const auto locked = hashes.find(name);
    ASSERT_NE(locked, hashes.end()) << "unexpected file " << name;
    EXPECT_EQ(sha256_hex(read_file(entry.path())), locked->second) << name;
    ++files;
  }
  EXPECT_EQ(files, 144);
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, LockedOutput,
                         ::testing::Values(Program{"wheel", PROGRAM_WHEEL},
                                           Program{"kestrin", PROGRAM_KESTRIN},
                                           Program{"tree", PROGRAM_TREE},
                                           Program{"tea", PROGRAM_TEA}),
                         [](const auto& test_info) { return std::string(test_info.param.name); });

}  // namespace
