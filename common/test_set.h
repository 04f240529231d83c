// The test-set driver: the main program of every generator. It seeds the
// random source, writes the 72 numbered test input files through the
// program's plan, has the program's solver answer each one (a file that
// follows one of a megabyte or more is read on a second thread while it is
// written, answer_ahead.h), and shows one progress mark per test.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/answers.h"
#include "common/text_file.h"

constexpr std::uint16_t kTestCount = 72;

struct ProblemProfile {
  std::string_view name;  // file-name prefix, also the problem's name
  std::uint32_t seed;
  std::uint16_t (*instance_count)(std::uint16_t test);
  // Draws and writes one instance into test_input_file.
  void (*plan_instance)(std::uint16_t test);
  // The program's solver: reads one instance of a test input file and
  // decides it; the driver answers every file with it.
  DecideInstance decide_instance;
};

// The test input file being written; the plans write into it.
extern TextFile test_input_file;

// Writes test's count line and its instances into test_input_file, open for
// writing: every draw the test makes.
void write_instances(const ProblemProfile& profile, std::uint16_t test);

// Writes test's input file and its answer file in the current folder, from
// the random source as it stands, exactly as run_test_set writes that test
// when the source stands there.
void write_test(const ProblemProfile& profile, std::uint16_t test);

// ".iNN", the suffix of test's input file name (its answer file's is ".oNN",
// answer_file_name); a tool that names the programs' files takes it from here.
std::string test_suffix_for(std::uint16_t test);

// Runs the whole set and ends the program: exit status 0 after "Complete",
// or the run-time error's code.
[[noreturn]] void run_test_set(const ProblemProfile& profile);

