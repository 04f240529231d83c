// The figures of sets already on disk: each test's two files read from a
// package in its layout, as summary shows the sets it makes.
#pragma once

#include <string>
#include <vector>

#include "common/test_set.h"
#include "testsets/package/layout.h"
#include "testsets/sets/set_summary.h"

// The summaries of the programs' packages DIR/PROGRAM in layout, every test
// read whole in turn; false with error naming the first file that cannot be
// read.
bool summarize_packages(const std::string& folder, const Layout& layout,
                        const std::vector<const ProblemProfile*>& programs,
                        std::vector<SetSummary>& summaries, std::string* error);
