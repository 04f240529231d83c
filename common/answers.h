// The solvers' frame: reads a test input file instance by instance and writes
// its answer file, either here and now or on a second thread that reads the
// file while the plan is still writing it. Every file and every failure comes
// out the same either way: the answering thread keeps its answers, and they
// are written, and what stopped it is reported, only once the file is closed,
// at the point where answering after the close would have.
#pragma once

#include <string_view>

#include "text_file.h"

// The answer of one instance.
enum class Answer : bool { kNo = false, kYes = true };

// Reads one instance from input and decides it.
using DecideInstance = Answer (*)(TextFile& input);

// Opens name + test_suffix, creates the answer file (the suffix with "o" for
// "i"), reads the instance count from the first line, and for each instance
// calls decide_instance, which reads the instance; then writes its answer
// line and passes over the rest of the instance's line.
void answer_test_file(std::string_view name, std::string_view test_suffix,
                      DecideInstance decide_instance);

// answer_test_file in two halves around the writing of the file. The first,
// right after writer has created name + test_suffix, starts the answering
// thread on it where it is a plain file (a device or a pipe is answered in
// the second half alone); the second, once writer has closed it, waits for
// the answers and writes the answer file.
void start_answering(std::string_view name, std::string_view test_suffix,
                     DecideInstance decide_instance, TextFile& writer);
void finish_answering();
