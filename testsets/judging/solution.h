// A solution as judges run it: an executable as it is, a .cpp source
// compiled once with the system's g++ (-O2 -std=c++17), a .py script run
// with python3 (on Windows python, or the py launcher).
#pragma once

#include <string>
#include <vector>

struct Solution {
  std::vector<std::string> command;        // program (absolute) and arguments
  std::vector<std::string> visible_files;  // what the sandbox must show it
};

// Makes path runnable; a compiled program goes into build_folder. On
// failure error says why (a compiler's first lines of errors included).
bool prepare_solution(const std::string& path, const std::string& build_folder, Solution* solution,
                      std::string* error);

// The words --help uses for the kinds of solution taken on this host.
extern const char* const kSolutionKinds;
