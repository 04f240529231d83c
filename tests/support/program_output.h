// What a program's run is expected to write and show: the names of its files,
// the shape of a test's input and answers, its progress marks, and the
// run-time error report that ends a failed run.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The name of one of a program's files: "<program>.<kind><NN>", e.g.
// "wheel.i07" for the input file of test 7.
std::string test_file_name(std::string_view program, std::string_view kind, int test);

// Whether a test's input lines are its count line and count instance lines,
// and its answer lines count answers.
::testing::AssertionResult holds_instances(const std::vector<std::string>& input,
                                           const std::vector<std::string>& answers, int count);

// The program's standard output for a complete run.
std::string complete_run_output();

// The progress shown before a failure in test `test`: the finished tests'
// marks and the failing test's "-".
std::string progress_before_failure_in(int test);

// The code of a run-time error report that ends a program's output, or -1
// where none does; report_start is where it starts. The report is "Runtime
// error N at 0x" and eight hex digits, then one or more calling-chain lines
// "  0x" and eight hex digits, then an empty line, all with CR LF.
int reported_code(const std::string& output, std::size_t& report_start);
