// Fuzz target for the input-format check of testsets validate: the first
// byte picks the program, the rest is the whole test input file. The check
// must never read outside the file and its padding, whatever the bytes; and
// a file it passes must be one the program's solver reads to the end, with
// one answer line per instance of the count line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/answers.h"
#include "fuzz/harness.h"
#include "judge/input_format.h"
#include "testsets/programs/registry.h"
#include "testsets/programs/registry.h"

namespace {

std::size_t answer_lines(std::string_view answers) {
  std::size_t lines = 0;
  for (const char c : answers) lines += c == '\n';
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  start_harness();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto programs = all_programs();
  const std::string program(programs[data[0] % programs.size()]->name);
  const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
  // The padding the check may read, and no byte more: the sanitizer sees
  // any read past it.
  std::string padded(file);
  padded.append(kFormatScanPadding, '\0');
  if (check_input_format(std::string_view(padded.data(), file.size()), *input_format_of(program)))
    return 0;

  write_input_file(program + ".i01", data + 1, size - 1);
  const ScopedRunTimeErrorTrap trap;
  try {
    answer_test_file(program, ".i01", program_named(program)->decide_instance);
  } catch (const StoppedRun&) {
    fuzz_failure("the solver stopped on a file the check passed");
  }
  std::uint32_t count = 0;
  for (std::size_t k = 0; k < file.size() && file[k] >= '0' && file[k] <= '9'; ++k) {
    count = count * 10 + static_cast<std::uint32_t>(file[k] - '0');
  }
  if (answer_lines(read_output_file(program + ".o01")) != count) {
    fuzz_failure("answer lines differ from the count of a file the check passed");
  }
  return 0;
}
