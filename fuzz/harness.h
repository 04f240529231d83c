// What every fuzz target shares: a private working folder for the files a
// solver reads and writes, and a trap that turns a run-time error into an
// exception caught by the target, so that one input that stops a run does
// not end the fuzzing process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Thrown by the trap in place of the process exit; carries the error code.
struct StoppedRun {
  std::uint16_t code;
};

// Makes a fresh folder under the temporary folder, changes into it (the
// solvers work in the current folder) and sets the trap. Once per process.
void start_harness();

// Writes bytes as the whole content of name in the working folder.
void write_input_file(std::string_view name, const std::uint8_t* data,
                      std::size_t size);

// The content of a file of the working folder ("" when it is missing).
std::string_view read_output_file(std::string_view name);

// Ends the process with a message on standard error: the fuzzer reports a
// crash and keeps the input.
[[noreturn]] void fuzz_failure(const char* what);
