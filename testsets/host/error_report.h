// The tool's one writer on standard error, but for the progress line: what
// went wrong, a line led by "testsets: " in plain words (what failed, on
// which file, the system's own words such as "No space left on device"),
// and the lines a JSON report on standard output cannot take. Every part of
// the tool reports through it, a child making a test as much as a command.
#pragma once

#include <string_view>

// Prints "testsets: message", and below it the line below as it is (a
// command's usage) unless empty, in one write, so that the lines of
// workers writing at once never interleave.
void report_error(std::string_view message, std::string_view below = {});

// Prints line as it is on standard error: a line of news a report on
// standard output cannot take (beside a JSON document).
void report_aside(std::string_view line);
