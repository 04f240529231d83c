// The tool's one way of telling the user what went wrong: a line on standard
// error led by "testsets: ", in plain words (what failed, on which file, the
// system's own words such as "No space left on device").
#pragma once

#include <string>
#include <string_view>

// failure (the system's words for what stopped a step in the tool's
// temporary folder) with that folder named where the disk is full there:
// "No space left on device; TMPDIR (/tmp) is full: ...".
std::string naming_temporary_folder(const std::string& failure);

// Prints "testsets: message".
void report_error(std::string_view message);

// Prints "testsets: message" and the command's usage line below it, and
// returns 2, the exit status of bad usage.
int report_usage_error(std::string_view message, std::string_view usage);
