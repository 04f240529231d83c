// Each program's input format: the shape of its instance lines and its
// limits, as its plan and solver define them.
#pragma once

#include <string_view>

#include "judge/input_format.h"

// The format of the program of that name's test input files, or nullptr.
const InputFormat* input_format_of(std::string_view program);
