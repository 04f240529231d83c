// A program's run-time error in the words a person reads: its report
// ("Runtime error 101 at 0x0A1B2C3D") is the program's own, kept for its
// output files and its exit status; the tool says instead what failed, in
// the system's words where the system's error is known.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The code of a report's first line "Runtime error N at 0x...", or nullopt
// when the line is no such report.
std::optional<std::uint16_t> run_time_error_code(std::string_view line);

// What code stands for, e.g. "a disk write failed" for 101.
std::string run_time_error_words(std::uint16_t code);
