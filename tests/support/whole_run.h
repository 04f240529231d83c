// One whole run of a built program in a fresh folder, and the fixture that
// runs it once for a program's whole end-to-end suite.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "tests/support/program_output.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

// One whole run of a built program, in a fresh temporary folder that goes
// with the object.
class WholeRun {
 public:
  // program is the name the files start with, path the built program.
  WholeRun(std::string_view program, std::string path);
  const ProgramRun& run() const { return run_; }
  std::string name(std::string_view kind, int test) const {
    return test_file_name(program_, kind, test);
  }
  std::filesystem::path file(std::string_view kind, int test) const {
    return folder_ / name(kind, test);
  }
  // Runs the program again in another folder, over stale files of the same
  // names, and checks that every file comes out as in this run.
  void expect_second_run_writes_the_same_files() const;

 private:
  std::string program_;
  std::string path_;
  TempFolder folder_;
  ProgramRun run_;
};

// The fixture of a program's end-to-end suite: the program runs once for the
// whole suite, and its tests look at that run. Suite names the program in
// two static members, e.g.
//   class TeaSet : public WholeRunSuite<TeaSet> {
//    public:
//     static constexpr const char* kProgram = "tea";
//     static constexpr const char* kProgramPath = PROGRAM_TEA;
//   };
template <typename Suite>
class WholeRunSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { whole_run_ = new WholeRun(Suite::kProgram, Suite::kProgramPath); }
  static void TearDownTestSuite() {
    delete whole_run_;
    whole_run_ = nullptr;
  }
  static const WholeRun& whole_run() { return *whole_run_; }
  static const ProgramRun& run() { return whole_run_->run(); }
  static std::string name(std::string_view kind, int test) { return whole_run_->name(kind, test); }
  static std::filesystem::path file(std::string_view kind, int test) {
    return whole_run_->file(kind, test);
  }

 private:
  static inline WholeRun* whole_run_ = nullptr;
};
