/*
 * Builds a test's input and answer names from the same suffix, so that the two stay paired.
 */
#include "testsets/programs/program_files.h"

#include <cassert>
#include <cstdint>

#include "common/answers.h"
#include "common/test_set.h"

std::string program_file_name(std::string_view program, int test, FileKind kind) {
  // This range also fits the 16-bit cast below without loss.
  assert(test >= 0 && test <= 999);
  const std::string suffix = test_suffix_for(static_cast<std::uint16_t>(test));
  return kind == FileKind::kInput ? std::string(program) + suffix
                                  : answer_file_name(program, suffix);
}
