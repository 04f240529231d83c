/*
 * Runs a program the first time its set is asked for and keeps the folder in a static map, so that
 * later calls in the same process only look it up.
 */
#include "tests/support/generated_sets.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace {

std::string program_path(std::string_view program) {
  if (program == "wheel") return PROGRAM_WHEEL;
  if (program == "kestrin") return PROGRAM_KESTRIN;
  if (program == "tree") return PROGRAM_TREE;
  return PROGRAM_TEA;
}

}  // namespace

const std::filesystem::path& generated_set(std::string_view program) {
  // Kept to the end of the run; the folders go with the objects at exit.
  static std::map<std::string, std::unique_ptr<TempFolder>, std::less<>> sets;
  auto found = sets.find(program);
  if (found == sets.end()) {
    auto folder = std::make_unique<TempFolder>();
    const ProgramRun run = run_program(program_path(program), folder->path());
    EXPECT_EQ(run.exit_status, 0) << program;
    // A failed run is stored too, so the program is not run again and later callers get the same
    // folder.
    found = sets.emplace(std::string(program), std::move(folder)).first;
  }
  return found->second->path();
}
