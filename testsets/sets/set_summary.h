// The figures of programs' whole sets, made afresh as the programs make them
// and scanned test by test as each one is complete, in a private temporary
// folder that is gone afterwards.
#pragma once

#include <string>
#include <vector>

#include "common/test_set.h"
#include "testsets/sets/figures.h"

struct SetSummary {
  std::string program;
  std::vector<TestFigures> tests;  // tests 1 ... 72, in order
  TestFigures total;
  // Hand-made files summarised in place of a set: the file of each row.
  std::vector<std::string> files;
};

// Makes every program's set at once and takes each test's figures. On
// failure returns false with error set to one line naming what stopped.
bool summarize_sets(const std::vector<const ProblemProfile*>& programs,
                    std::vector<SetSummary>& summaries, std::string* error);
