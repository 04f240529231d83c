// The tool's one writer of what went wrong: a line on standard error led by
// "testsets: ", in plain words (what failed, on which file, the system's own
// words such as "No space left on device"). Every part of the tool reports
// through it, a child making a test as much as a command.
#pragma once

#include <string_view>

// Prints "testsets: message", and below it the line below as it is (a
// command's usage) unless empty, in one write, so that the lines of
// workers writing at once never interleave.
void report_error(std::string_view message, std::string_view below = {});
