// A test's one-line description, as a judge's package holds it beside the
// test's two files: made from the figures of the files as the program wrote
// them, so that it reads the same whatever the package's line ends.
#pragma once

#include <string>
#include <string_view>

// The description of test (one line, LF) from its two files in folder under
// the program's own names; false with error naming the file that could not
// be read.
bool describe_test(const std::string& folder, std::string_view program, int test, std::string& text,
                   std::string& error);
