// Checkpoints of the random source: for every test of a program, the source's
// complete state at the start of the test and the draws the test makes, and
// the state after the last test. The chain of states is a property of the
// plans, the same on every run and every machine; known in advance, it lets
// any test be made alone. The table of them (checkpoint_table.h) is written
// by `testsets checkpoints` and checked against a sequential run by the suite;
// each program's entry in the registry points at its row.
#pragma once

#include <cstdint>
#include <span>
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

// The compiled-in table, one entry per program in the tool's order.
std::span<const ProgramCheckpoints> checkpoint_table();

// The compiled-in entry of the program, or nullptr.
const ProgramCheckpoints* checkpoints_of(std::string_view program);
