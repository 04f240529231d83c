// The tool's one way of telling the user what went wrong: a line on standard
// error led by "testsets: ", in plain words (what failed, on which file, the
// system's own words such as "No space left on device").
#pragma once

#include <string_view>

// Prints "testsets: message".
void report_error(std::string_view message);

// Prints "testsets: message" and the command's usage line below it, and
// returns 2, the exit status of bad usage.
int report_usage_error(std::string_view message, std::string_view usage);
