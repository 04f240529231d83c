// The frame's work done inside the tool for stress: instances written by a
// program's plan into a test file, and a test file answered by its reference
// solver. A run-time error of the frame (a file that cannot be written) is
// taken back as a failure instead of ending the tool.
#pragma once

#include <functional>
#include <string>

#include "common/test_set.h"

// Creates path as the test input file, writes its count line and has
// draw_instance write count instance lines into it.
bool write_drawn_instances(const std::string& path, int count,
                           const std::function<void()>& draw_instance, std::string* error);

// The reference solver's answers of the test file at path, one line each,
// written through answers_path.
bool reference_answers(const ProblemProfile& program, const std::string& path,
                       const std::string& answers_path, std::string* answers, std::string* error);
