// The solvers' frame: how a test input file is answered. It reads the file
// instance by instance, has the program's solver decide each one, and writes
// the answer file, one line "YES" or "NO" per instance.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/text_file.h"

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

// The same between two open files: reads the instance count of input and
// writes one answer line per instance into answers. Closes neither.
void answer_instances(TextFile& input, TextFile& answers, DecideInstance decide_instance);

// --- The frame's statements --------------------------------------------------
//
// Each ends with its check. Answering ahead (answer_ahead.*) makes them from
// these same places, so that a failure reports the same place either way.

// name + test_suffix with "o" for the suffix's "i".
std::string answer_file_name(std::string_view name, std::string_view test_suffix);
void open_test_input(TextFile& input, const std::string& file_name);
std::uint16_t read_instance_count(TextFile& input);
void finish_instance_line(TextFile& input);
void close_test_input(TextFile& input);
// The answer file is the frame's own.
void create_answer_file(const std::string& file_name);
void write_answer(Answer answer);
void write_answer_line(TextFile& answers, Answer answer);
void close_answer_file();
