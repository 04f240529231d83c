// testsets checkpoints' work: every program's plans run one test after
// another in this process, the checkpoints they pass compared with the
// compiled-in table's, and the table's source file written from them.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "common/test_set.h"
#include "testsets/programs/checkpoints.h"

// Runs the program's plans for all its tests, one after the other in this
// process, writing the instances to the null device (the answers draw
// nothing), and returns the checkpoints they pass; nullopt with error when
// the frame stopped a test.
std::optional<ProgramCheckpoints> compute_checkpoints(const ProblemProfile& program,
                                                      std::string* error);

// "" when the two agree, else one line naming the first entry that differs.
std::string first_difference(const ProgramCheckpoints& expected, const ProgramCheckpoints& found);

// The source file that defines the table for these entries
// (testsets/programs/checkpoint_table.h).
std::string checkpoint_table_source(std::span<const ProgramCheckpoints> table);

// testsets checkpoints: computes every program's entry and writes the table's
// source file to out_path (standard output for "-"), the file replaced only
// once complete. Returns the exit status.
int run_checkpoints(const std::string& out_path);
