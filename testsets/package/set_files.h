// The files of one program's set in a package of a layout: every path the
// package holds or may write, and the step that turns a test's two files,
// as the program wrote them, into the package's.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/test_set.h"
#include "testsets/package/layout.h"

// What the layout's files tell of program, whose package holds extra_tests
// tests after the set's.
ProblemFacts facts_of(const ProblemProfile& program, int extra_tests = 0);

// Every path of a program's package, in test order after the layout's own
// files, each test's two files before its notes: the order an archive lists
// them in.
std::vector<std::string> package_paths(const PackageForm& form, const ProblemFacts& problem);

// Every path a package of the tests may write to while it is made: the
// layout's files (a default only when the user forces the defaults) and the
// tests', and the program's own names the tests are
// written under first.
std::set<std::string> paths_written(const PackageForm& form, const ProblemFacts& problem,
                                    const std::vector<int>& tests);

// A path with each run of digits as one '#': "data/secret/#.in" for every
// test's input file of a kattis package, whatever its number.
std::string shape_of(std::string_view path);

// The shapes of the paths the layout gives tests: a file of one of them
// that no test of the package names is one a judge would take for a test.
std::set<std::string> test_shapes(const PackageForm& form, const ProblemFacts& problem);

// The folder the archive holds the package's files in: empty for its root.
std::string archive_folder(const PackageForm& form, const ProblemFacts& problem);

// Copies the file at from to to (a new file), each CR LF pair turned into LF.
// On failure error names the path and the system's error.
bool copy_with_lf(const std::string& from, const std::string& to, std::string* error);

// Moves test's two files, written into folder under the program's own names
// with written_in line ends, to their places in the package in folder,
// converting them where the form asks for LF and they are in CR LF.
bool place_test_files(const PackageForm& form, const ProblemFacts& problem, int test,
                      const std::string& folder, LineEnds written_in, std::string* error);
