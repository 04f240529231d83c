// testsets summary: what each program's set holds, test by test (instances,
// the bytes of the two files, the smallest and largest n, YES and NO) with
// totals per program, as a table, CSV or JSON, and drawn as an SVG image.
#pragma once

#include <string>
#include <vector>

#include "common/test_set.h"
#include "testsets/package/layout.h"

enum class SummaryFormat { kText, kCsv, kJson };

struct SummaryOptions {
  std::vector<const ProblemProfile*> programs;
  SummaryFormat format = SummaryFormat::kText;
  std::string svg_file;  // empty: no image
  // Not empty: the packages already in this folder, in layout, are read
  // instead of the sets being made.
  std::string package_folder;
  const Layout* layout = nullptr;
  // Not empty: these hand-made input files of the one program, answered
  // by its reference solver, are summarised instead.
  std::vector<std::string> files;
};

// Makes the sets afresh, or reads the packages or files (nothing is written but the image), prints
// the figures on standard output and writes the image, which replaces svg_file only once complete.
// Returns 0, or 1 after a one-line report on standard error.
int run_summary(const SummaryOptions& options);
