// What the commands that judge a solution (run, stress) declare and do
// alike before they judge: the PROGRAM and SOLUTION arguments, and the
// solution made ready in a private folder of the run's own.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

#include "testsets/host/file.h"
#include "testsets/launch/solution.h"

// Declares the two arguments on command, kept in program and solution
// (which run may do without, judging a package's solutions instead).
void add_solution_arguments(CLI::App& command, std::string& program, std::string& solution,
                            bool solution_required = true);

// From now on an interruption only stops the work; creates work under
// TMPDIR (named prefix and six letters) and makes the solution at path
// ready to run there (compiled, where it is a source). False after
// reporting what went wrong.
bool ready_solution(const std::string& path, const char* prefix, PrivateFolder* work,
                    Solution* solution);
