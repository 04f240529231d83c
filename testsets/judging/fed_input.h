// The input a solution is fed: a test file as it is, or with its CR LF
// pairs turned into LF (the line ends every package and statement promise),
// written as a copy beside the run's other files.
#pragma once

#include <string>

#include "testsets/inputs/line_ends.h"

// Writes the file at from to the path to with its CR LF pairs turned into
// LF; false with error naming the file that failed.
bool write_lf_copy(const std::string& from, const std::string& to, std::string* error);

// "LF" or "CR LF", as the reports write them.
const char* line_ends_shown(LineEnds ends);
