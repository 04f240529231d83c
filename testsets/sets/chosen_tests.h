// The tests a command is asked for, as the command line writes them: test
// numbers and ranges, separated by commas ("57", "5,17-20", "60-72").
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Sets tests to the tests of the list, ascending, each once; false with error
// set (one line naming the fault) when an item is not a number or a range a-b
// with a <= b, or names a test outside 1 ... kTestCount.
bool parse_test_list(std::string_view list, std::vector<int>* tests, std::string* error);

// The tests as the list writes them back, runs of three or more as a range:
// "41, 57-60", "1-72", "3, 4". tests ascending, each once.
std::string test_list_text(const std::vector<int>& tests);

// Every test, 1 ... kTestCount.
std::vector<int> all_tests();
