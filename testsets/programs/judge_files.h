// The problems' own judge files as a package holds them: each problem's input
// validator (one self-contained source), its accepted and wrong solutions,
// its statement and its sample, built into the tool from judge/.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

struct JudgeFile {
  std::string_view program;  // "wheel"
  std::string_view name;     // "validator.cpp", "accepted.cpp", "wrong_hub_is_one.cpp",
                             // "statement.tex", "sample.in", "sample.ans"
  std::string_view text;
};

// The file of that name of program's; it must be there.
std::string_view judge_text(std::string_view program, std::string_view name);

// program's wrong solutions, by name.
std::vector<const JudgeFile*> wrong_solutions(std::string_view program);

// The table the build makes from judge/.
extern const JudgeFile kJudgeFiles[];
extern const std::size_t kJudgeFileCount;
