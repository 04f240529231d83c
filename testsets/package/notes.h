// The files a layout adds beside a test (a Kattis package's NN.desc), made
// from the figures of the test's two files as the program wrote them, so
// that they read the same whatever the package's line ends.
#pragma once

#include <string>
#include <vector>

#include "testsets/package/layout.h"

// The layout's notes of test, from its two files in folder under the
// program's own names, which are read only where the layout has notes;
// false with error naming the file that could not be read.
bool make_test_notes(const PackageForm& form, const ProblemFacts& problem, int test,
                     const std::string& folder, std::vector<PackageFile>* notes,
                     std::string* error);
