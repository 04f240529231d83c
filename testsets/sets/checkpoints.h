// Checkpoints of the random source: for every test of a program, the source's
// complete state at the start of the test and the draws the test makes, and
// the state after the last test. The chain of states is a property of the
// plans, the same on every run and every machine; known in advance, it lets
// any test be made alone. The compiled-in table is written by
// `testsets checkpoints` and checked against a sequential run by the suite.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/random_source.h"
#include "common/test_set.h"

struct ProgramCheckpoints {
  std::string_view program;
  // states[t - 1]: at the start of test t; states[kTestCount]: after the last.
  RandomState states[kTestCount + 1];
  // draws[t - 1]: the draws test t makes.
  std::uint64_t draws[kTestCount];
};

// The compiled-in table, one entry per program in the tool's order
// (checkpoint_table.cc).
std::span<const ProgramCheckpoints> checkpoint_table();

// The compiled-in entry of the program, or nullptr.
const ProgramCheckpoints* checkpoints_of(std::string_view program);

// Runs the program's plans for all its tests, one after the other in this
// process, writing the instances to the null device (the answers draw
// nothing), and returns the checkpoints they pass.
ProgramCheckpoints compute_checkpoints(const ProblemProfile& program);

// "" when the two agree, else one line naming the first entry that differs.
std::string first_difference(const ProgramCheckpoints& expected, const ProgramCheckpoints& found);

// The source file that defines the table for these entries.
std::string checkpoint_table_source(std::span<const ProgramCheckpoints> table);

// testsets checkpoints: computes every program's entry and writes the table's
// source file to out_path (standard output for "-"), the file replaced only
// once complete. Returns the exit status.
int run_checkpoints(const std::string& out_path);
