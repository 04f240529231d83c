// A command's ways of telling the user what went wrong, over the one
// writer of such lines (host/error_report.h): a full temporary folder
// named, and bad usage with the usage line below.
#pragma once

#include <string>
#include <string_view>

#include "testsets/host/error_report.h"

// failure (the system's words for what stopped a step in the tool's
// temporary folder) with that folder named where the disk is full there:
// "No space left on device; TMPDIR (/tmp) is full: ...".
std::string naming_temporary_folder(const std::string& failure);

// Prints "testsets: message" and the command's usage line below it, and
// returns 2, the exit status of bad usage.
int report_usage_error(std::string_view message, std::string_view usage);
