// The four programs the tool knows, by name, each with the profile that its
// own main program runs.
#pragma once

#include <span>
#include <string_view>

#include "common/test_set.h"

// Every program, in the order the tool lists and runs them.
std::span<const ProblemProfile* const> all_programs();

// The program of that name, or nullptr.
const ProblemProfile* program_named(std::string_view name);
