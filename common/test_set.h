// The test-set driver: the main program of every generator. It seeds the
// random source, writes the 72 numbered test input files through the
// program's plan, has the program's solver answer each one right after it is
// closed, and shows one progress mark per test.
#pragma once

#include <cstdint>
#include <string_view>

#include "text_file.h"

constexpr std::uint16_t kTestCount = 72;

struct ProblemProfile {
  std::string_view name;  // file-name prefix, also the problem's name
  std::uint32_t seed;
  std::uint16_t (*instance_count)(std::uint16_t test);
  // Draws and writes one instance into test_input_file.
  void (*plan_instance)(std::uint16_t test);
  // Reads the closed file name + test_suffix and writes its answer file.
  void (*solve_test)(std::string_view test_suffix);
};

// The test input file being written; the plans write into it.
extern TextFile test_input_file;

// Runs the whole set and ends the program: exit status 0 after "Complete",
// or the run-time error's code.
[[noreturn]] void run_test_set(const ProblemProfile& profile);

// The answer of one instance.
enum class Answer : bool { kNo = false, kYes = true };

// The common frame of the solvers: opens name + test_suffix, creates the
// answer file (the suffix with "o" for "i"), reads the instance count from
// the first line, and for each instance calls decide_instance, which reads
// the instance; then writes its answer line and passes over the rest of the
// instance's line.
void answer_test_file(std::string_view name, std::string_view test_suffix,
                      Answer (*decide_instance)(TextFile& input));
