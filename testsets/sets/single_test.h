// One test made alone from its checkpoint: the random source is set to the
// state the test starts from, the test's two files are written exactly as the
// program's whole run writes them, and the state reached is checked against
// the next checkpoint, so that a wrong table never gives a wrong file.
#pragma once

#include <string>

#include "common/test_set.h"
#include "testsets/programs/checkpoints.h"

// Writes test's input and answer files in the current folder under the
// program's names. When the random source does not end on the next
// checkpoint with the table's number of draws, both files are removed, error
// says so in one line and the result is false. A failed write is the
// program's run-time error (the process ends).
bool make_test_from_checkpoint(const ProblemProfile& program, const ProgramCheckpoints& checkpoints,
                               int test, std::string* error);
