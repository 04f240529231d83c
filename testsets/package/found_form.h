// The form a package on disk is in, read from the package itself: the layout
// whose test files it holds and the line ends of its tests, so that a repair
// (generate --tests over it) can refuse a form that would leave two in one
// package.
#pragma once

#include <string>

#include "testsets/package/layout.h"

// What the package at folder holds: layout nullptr when it holds no test
// file of any layout; example is a test file found, relative to folder, and
// line_ends is how that file's first line ends. Where layouts name their
// tests alike, preferred is the one found.
struct FoundForm {
  const Layout* layout = nullptr;
  std::string example;
  LineEnds line_ends = LineEnds::kCrLf;
};

// How the first line of the file at path ends: LF alone, or CR LF (also
// where no line ends in its first 4 KiB, or it cannot be read).
LineEnds first_line_end(const std::string& path);

FoundForm form_of_package(const std::string& folder, const ProblemFacts& problem,
                          const Layout* preferred);

// Whether a repair in form fits the package at folder; false with error
// saying why not in one line, naming folder.
bool repair_fits_package(const std::string& folder, const ProblemFacts& problem,
                         const PackageForm& form, std::string* error);
