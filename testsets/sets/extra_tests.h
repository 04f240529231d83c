// The tests a package holds after the 72: the setter's own (the *.in files
// of a folder) and, when asked, the small-tests group (small_tests.h). Each
// of the setter's is checked against the problem's input format first; the
// answers of every one are the reference solver's, as the programs answer
// their own files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/test_set.h"

struct ExtraTest {
  std::string source;  // what messages call it: the setter's file, or "small test 2"
  std::string input;   // the test input file's text, lines ended by LF
};

// Where a package's setter's tests stand by default: the folder PROGRAM-tests
// beside the package, in the folder that holds it.
std::string setter_tests_folder(const std::string& packages_folder, std::string_view program);

// The setter's tests in folder, then the small tests when small is set.
// Every file of folder whose name ends in ".in" is a test, in the order of
// the names (their runs of digits compared as numbers: 2.in before 10.in);
// other files there are not read. A folder that is not there holds no test
// unless required. False, with error one line saying what is wrong
// (FILE:LINE:COLUMN for a file the format refuses), on the first fault.
bool gather_extra_tests(const ProblemProfile& program, const std::string& folder, bool required,
                        bool small, std::vector<ExtraTest>* tests, std::string* error);

// Writes the extra test as the test numbered test (73 on) into folder, under
// the program's own names and in its bytes: the input with CR LF line ends,
// and its answers from the program's solver. False with error naming the
// file and what failed.
bool write_extra_test(const ProblemProfile& program, int test, const ExtraTest& extra,
                      const std::string& folder, std::string* error);
