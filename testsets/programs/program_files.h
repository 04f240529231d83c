// The names a program gives the two files of each test it writes, as its
// own driver names them: "wheel.i07" and its answer file.
#pragma once

#include <string>
#include <string_view>

enum class FileKind { kInput, kAnswer };

// The program's own name of a file of test (1 ... 72): "wheel.i07". The
// same rule names a test beyond the set (0 ... 999), for verify to know a
// test-shaped file that no test of the set names.
std::string program_file_name(std::string_view program, int test, FileKind kind);
