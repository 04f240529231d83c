// The files of one program's set in a package of a layout: their paths in
// the package, and the step that turns a test's two files, as the program
// wrote them, into the package's.
#pragma once

#include <string>
#include <vector>

#include "testsets/package/layout.h"

struct PackageForm {
  Layout layout = Layout::kPlain;
  LineEnds line_ends = LineEnds::kCrLf;
};

// Every path of a program's package, in test order after the layout's extra
// files: the order an archive lists them in.
std::vector<std::string> package_paths(const PackageForm& form, std::string_view program);

// Copies the file at from to to (a new file), each CR LF pair turned into LF.
// On failure error names the path and the system's error.
bool copy_with_lf(const std::string& from, const std::string& to, std::string* error);

// Moves test's two files, written by the program into folder under its own
// names, to their places in the package in folder, converting them when the
// form asks for LF.
bool place_test_files(const PackageForm& form, std::string_view program, int test,
                      const std::string& folder, std::string* error);
