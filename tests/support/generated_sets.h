// The four programs' complete sets, each made once per test executable by
// running the built program in a temporary folder of its own, for the tests
// of the tool's commands over real files.
#pragma once

#include <filesystem>
#include <string_view>

// The folder holding the program's 144 files; the program runs on the first
// call for it. The four programs are wheel, kestrin, tree and tea.
const std::filesystem::path& generated_set(std::string_view program);

constexpr const char* kProgramNames[] = {"wheel", "kestrin", "tree", "tea"};
