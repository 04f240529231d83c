// What every fuzz target shares: a private working folder for the files a
// solver reads and writes. Each target holds a ScopedRunTimeErrorTrap
// (run_time_error.h) around its run, so that an input that stops a run
// throws StoppedRun back to it and does not end the fuzzing process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/run_time_error.h"

// Makes a fresh folder under the temporary folder and changes into it (the
// solvers work in the current folder). Once per process.
void start_harness();

// Writes bytes as the whole content of name in the working folder.
void write_input_file(std::string_view name, const std::uint8_t* data,
                      std::size_t size);

// The content of a file of the working folder ("" when it is missing).
std::string_view read_output_file(std::string_view name);

// Ends the process with a message on standard error: the fuzzer reports a
// crash and keeps the input.
[[noreturn]] void fuzz_failure(const char* what);
