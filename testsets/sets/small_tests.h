// The small-tests group: tests the tool adds after the 72 when asked, made
// from the random source with seeds of their own, so they are the same bytes
// on every run. They hold the shapes of instance the 72 leave out: the
// smallest sizes (n = 1 among them), self-loops and repeated edges, stars,
// paths, several components, and each problem's largest size, so that a
// solution wrong on one of those fails a test.
#pragma once

#include <string>
#include <vector>

#include "common/test_set.h"

// The group's test input files for program, in order, each the text of a
// whole file (the count line, then one line per instance), lines ended by
// LF. The random source is left as it stood.
std::vector<std::string> small_tests(const ProblemProfile& program);
