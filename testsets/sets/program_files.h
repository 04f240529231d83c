// The names a program gives the two files of each test it writes, as its
// own driver names them: "wheel.i07" and its answer file.
#pragma once

#include <string>
#include <string_view>

enum class FileKind { kInput, kAnswer };

// The program's own name of a file of test (1 ... 72): "wheel.i07".
std::string program_file_name(std::string_view program, int test, FileKind kind);
