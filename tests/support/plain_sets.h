// The plain sets of all four programs as `testsets generate` writes them,
// made once for a suite whose tests read, copy or compare them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "tests/support/temp_folder.h"

// The fixture of a suite over the plain sets of all four programs, written
// by `testsets generate` once for the suite.
class PlainSets : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  // The folder of the program's set.
  static std::filesystem::path plain(std::string_view program);

 private:
  static inline TempFolder* folder_ = nullptr;
};
