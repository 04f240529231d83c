#include "common/run_time_error.h"

#include <cstdio>
#include <cstdlib>

#include "common/text_file.h"

namespace {

// A stable stand-in for the failing statement's address: a hash of the source
// file's name in the high half and the line in the low half, so that the same
// failure always prints the same report.
std::uint32_t statement_address(const std::source_location& where) {
  std::uint32_t hash = 2166136261u;
  for (const char* c = where.file_name(); *c != '\0'; ++c) {
    hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
  }
  return ((hash ^ (hash >> 16)) << 16) | (where.line() & 0xFFFFu);
}

void write_address_line(const char* lead, std::uint32_t address) {
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(address));
  write_str(standard_output, lead);
  write_str(standard_output, digits);
  end_line(standard_output);
}

[[noreturn]] void throw_stopped_run(std::uint16_t code, std::source_location where) {
  throw StoppedRun{code, where};
}

}  // namespace

constinit thread_local RunTimeErrorTrap run_time_error_trap = nullptr;

ScopedRunTimeErrorTrap::ScopedRunTimeErrorTrap() : previous_(run_time_error_trap) {
  run_time_error_trap = throw_stopped_run;
}

ScopedRunTimeErrorTrap::~ScopedRunTimeErrorTrap() { run_time_error_trap = previous_; }

void RunTimeError(std::uint16_t code, std::source_location where) {
  // The report must not trip over an error that is still pending, and a
  // failure to print it must not hide the exit status.
  io_result = 0;
  if (run_time_error_trap != nullptr) run_time_error_trap(code, where);
  const std::uint32_t address = statement_address(where);
  write_str(standard_output, "Runtime error ");
  write_int(standard_output, code);
  write_address_line(" at 0x", address);
  write_address_line("  0x", address);
  end_line(standard_output);
  flush_standard_output();
  io_result = 0;
  std::_Exit(code > 255 ? 255 : code);
}
