// The four programs the tool knows, each with every fact the tool keeps of it
// in one entry: the profile its own main program runs, its test input
// format, the writers stress draws small instances with, the uuid its
// packages carry, its accepted solution's time and its row of the checkpoint
// table. The table is checked complete when it is compiled, and its source
// file is the one place in the tool that includes the programs' folders.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "common/test_set.h"
#include "judge/input_format.h"
#include "testsets/programs/checkpoints.h"

// How stress draws a program's small instances: every size from smallest up,
// several instances of each kind at each size.
struct SmallInstances {
  std::uint32_t smallest;  // the smallest size its writers take
  int kinds;               // the kinds of instance drawn at each size
  // Draws and writes one instance of size n and that kind (0 ... kinds - 1)
  // into test_input_file.
  void (&write)(std::uint16_t n, int kind);
  // The plan's n is at least this times the test, so the plan's tests past
  // max_n / base_per_test draw no instance small enough.
  std::uint32_t base_per_test;
};

// The facts that are objects of their own are references, so that an entry
// that leaves one out does not compile.
struct ProgramEntry {
  std::string_view name;  // as the profile names it: "wheel"
  const ProblemProfile& profile;
  const InputFormat& format;
  SmallInstances small;
  std::string_view uuid;  // the packages' problem uuid, the same every run
  // The accepted solution's CPU time on its slowest test, in seconds, as
  // bench/judge_times measures it.
  double slowest_accepted;
  const ProgramCheckpoints& checkpoints;
};

// Every program's entry, in the order the tool lists and runs them.
std::span<const ProgramEntry> program_entries();

// Every program, in the same order.
std::span<const ProblemProfile* const> all_programs();

// The program of that name, or nullptr.
const ProblemProfile* program_named(std::string_view name);

// The entry of the program of that name; it must be one of the four.
const ProgramEntry& program_entry(std::string_view name);

// The format of the program of that name's test input files, or nullptr.
const InputFormat* input_format_of(std::string_view program);
