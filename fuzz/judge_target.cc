// Fuzz target for the problems' judge programs: the first byte picks the
// program, the rest is the whole test input file. The input validator's rules
// (LF line ends only) must agree with those of testsets validate (either kind,
// one throughout): the same fault on a file without CR, and no file passed by
// the first, or by the Windows Polygon package's validator (CR LF alone), that
// the second refuses. On a file testsets validate passes, the
// accepted solution, as a judge compiles it, must write the reference
// solver's answers.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "common/answers.h"
#include "fuzz/harness.h"
#include "judge/input_format.h"
#include "testsets/programs/registry.h"
#include "testsets/programs/registry.h"

std::string wheel_accepted_answers(std::FILE* input);
std::string kestrin_accepted_answers(std::FILE* input);
std::string tree_accepted_answers(std::FILE* input);
std::string tea_accepted_answers(std::FILE* input);

namespace {

struct JudgedProgram {
  const char* name;
  std::string (*accepted_answers)(std::FILE* input);
};

constexpr JudgedProgram kPrograms[] = {
    {"wheel", wheel_accepted_answers},
    {"kestrin", kestrin_accepted_answers},
    {"tree", tree_accepted_answers},
    {"tea", tea_accepted_answers},
};

bool same_fault(const std::optional<FormatFault>& a, const std::optional<FormatFault>& b) {
  if (!a || !b) return !a && !b;
  return a->line == b->line && a->column == b->column && a->what == b->what;
}

std::string without_cr(std::string text) {
  std::erase(text, '\r');
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  start_harness();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const JudgedProgram& program = kPrograms[data[0] % 4];
  const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string padded(file);
  padded.append(kFormatScanPadding, '\0');
  const std::string_view text(padded.data(), file.size());
  const InputFormat& format = *input_format_of(program.name);
  const auto either = check_input_format(text, format, LineEndRule::kOneKindThroughout);
  const auto lf_only = check_input_format(text, format, LineEndRule::kLfOnly);
  if (file.find('\r') == std::string_view::npos && !same_fault(either, lf_only))
    fuzz_failure("the validator and testsets validate differ on a file without CR");
  if (!lf_only && either) fuzz_failure("testsets validate refuses a file the validator passes");
  if (!check_input_format(text, format, LineEndRule::kCrLfOnly) && either)
    fuzz_failure("testsets validate refuses a file the CR LF validator passes");
  if (either) return 0;

  const std::string name = program.name;
  write_input_file(name + ".i01", data + 1, size - 1);
  const ScopedRunTimeErrorTrap trap;
  try {
    answer_test_file(name, ".i01", program_named(name)->decide_instance);
  } catch (const StoppedRun&) {
    fuzz_failure("the solver stopped on a file the check passed");
  }
  std::FILE* input = fmemopen(const_cast<char*>(file.data()), file.size(), "rb");
  const std::string accepted = file.empty() ? std::string() : program.accepted_answers(input);
  if (input != nullptr) std::fclose(input);
  if (accepted != without_cr(std::string(read_output_file(name + ".o01"))))
    fuzz_failure("the accepted solution's answers differ from the reference solver's");
  return 0;
}
