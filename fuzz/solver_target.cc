// Fuzz target for one program's solver: the input is the whole test input
// file. The solver must either write a complete answer file (one "YES" or
// "NO" line per instance of the count line) or stop with the invalid-number
// error; it must never touch memory it does not own, whatever the bytes.
// PROBLEM_NAME is the program's file-name prefix, PROBLEM_NAMESPACE the
// namespace of its code.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/harness.h"
#include "fuzz/reference_reader.h"
#include "common/run_time_error.h"
#include PROBLEM_SOLVER_HEADER

using namespace PROBLEM_NAMESPACE;

namespace {

const std::string kInputName = std::string(PROBLEM_NAME) + ".i01";
const std::string kAnswerName = std::string(PROBLEM_NAME) + ".o01";

// Checks that the answer file holds exactly count answer lines.
void check_answers(std::string_view answers, std::uint32_t count) {
  std::uint32_t lines = 0;
  while (!answers.empty()) {
    if (answers.starts_with("YES\r\n")) {
      answers.remove_prefix(5);
    } else if (answers.starts_with("NO\r\n")) {
      answers.remove_prefix(4);
    } else {
      fuzz_failure("answer file holds something else than answer lines");
    }
    ++lines;
  }
  if (lines != count) fuzz_failure("answer lines differ from the instance count");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  start_harness();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  write_input_file(kInputName, data, size);
  const ScopedRunTimeErrorTrap trap;
  try {
    solve_test(".i01");
  } catch (const StoppedRun& stopped) {
    if (stopped.code != kInvalidNumericFormat) fuzz_failure("stopped with an unexpected code");
    return 0;
  }
  if (io_result != 0) fuzz_failure("error left pending after a complete answer");
  // The count is the low 16 bits of the first number; the solver finished,
  // so that number must have been valid.
  ReferenceReader model{std::string_view(reinterpret_cast<const char*>(data), size)};
  const auto count = static_cast<std::uint16_t>(model.read_int());
  if (model.error != 0) fuzz_failure("answered a file without a valid count");
  check_answers(read_output_file(kAnswerName), count);
  return 0;
}
