// The figures of hand-made test input files, as summary shows a set's
// tests: each file answered by the program's reference solver as solve
// answers it (its warnings and stops reported in solve's words), the
// answers held in a private temporary folder that is gone afterwards.
#pragma once

#include <string>
#include <vector>

#include "common/test_set.h"
#include "testsets/sets/set_summary.h"

// The summary of the files, one row each in their order (summary.files
// naming them); false after a one-line report of the first file that could
// not be read or answered.
bool summarize_files(const ProblemProfile& program, const std::vector<std::string>& files,
                     SetSummary& summary);
