/*
 * Finds judge files by scanning the built-in table from its start, comparing program and name.
 */
#include "testsets/programs/judge_files.h"

#include <cassert>

std::string_view judge_text(std::string_view program, std::string_view name) {
  for (std::size_t k = 0; k < kJudgeFileCount; ++k) {
    if (kJudgeFiles[k].program == program && kJudgeFiles[k].name == name)
      return kJudgeFiles[k].text;
  }
  // Where asserts are compiled out, a missing file yields an empty view.
  assert(false);  // judge/ holds every file a layout writes
  return {};
}

// Results keep the table's order and point into it.
std::vector<const JudgeFile*> wrong_solutions(std::string_view program) {
  std::vector<const JudgeFile*> wrong;
  for (std::size_t k = 0; k < kJudgeFileCount; ++k) {
    if (kJudgeFiles[k].program == program && kJudgeFiles[k].name.starts_with("wrong_"))
      wrong.push_back(&kJudgeFiles[k]);
  }
  return wrong;
}
