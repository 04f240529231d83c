// A solution as judges run it: an executable as it is, a C source compiled
// once with the system's gcc (-O2 -std=c17 -lm), a C++ source with its g++
// (-O2 -std=c++17), a .py script run with python3 (on Windows python, or the
// py launcher), a .java source compiled with javac and run with java, its
// heap and its stack bounded to fit the memory limit as judges bound them.
#pragma once

#include <string>
#include <vector>

#include "testsets/launch/limits.h"

struct Solution {
  std::vector<std::string> command;        // program (absolute) and arguments
  std::vector<std::string> visible_files;  // what the sandbox must show it
  // Run by a Java virtual machine: the index of its word in command, which
  // its bounds follow; -1 for any other solution.
  int jvm_word = -1;
};

// The words that run solution under limits: its command, with a JVM's
// heap and stack bounds from the memory limit, and the address space its
// reservations need beyond it added to limits.
std::vector<std::string> command_under(const Solution& solution, Limits* limits);

// Makes path runnable; a compiled program goes into build_folder. On
// failure error says why (a compiler's first lines of errors included).
bool prepare_solution(const std::string& path, const std::string& build_folder, Solution* solution,
                      std::string* error);

// The words --help uses for the kinds of solution taken on this host.
extern const char* const kSolutionKinds;
