/*
 * Reads each file whole, checks its bytes against the program's format and prints the first fault
 * found. A bad or unreadable file only sets the status to 1, so the files after it are still
 * checked.
 */
#include "testsets/commands/validate.h"

#include <cassert>
#include <cstdio>

#include "judge/input_format.h"
#include "testsets/host/error_report.h"
#include "testsets/host/whole_file.h"
#include "testsets/programs/registry.h"

// The scan runs directly on a WholeFile's bytes, so the padding kept there must be at least what
// the scan asks for.
static_assert(WholeFile::kPadding >= kFormatScanPadding);

int run_validate(const ValidateOptions& options) {
  assert(options.program != nullptr);
  const InputFormat* format = input_format_of(options.program->name);
  assert(format != nullptr);  // every program has one
  WholeFile file;
  int status = 0;
  for (const std::string& name : options.files) {
    // "-" is standard input.
    const std::string path = name == "-" ? "standard input" : name;
    std::string error;
    if (!file.read(name == "-" ? "/dev/stdin" : name, &error)) {
      report_error(error);
      status = 1;
      continue;
    }
    if (const auto fault = check_input_format(file.bytes(), *format)) {
      std::printf("%s:%llu:%llu: %s\n", path.c_str(), static_cast<unsigned long long>(fault->line),
                  static_cast<unsigned long long>(fault->column), fault->what.c_str());
      status = 1;
    }
  }
  std::fflush(stdout);
  return status;
}
