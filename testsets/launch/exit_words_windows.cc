// The endings of a Windows process: the exception statuses a crash leaves
// as its exit code, by their names and numbers, and exit codes too large to
// read in decimal in hexadecimal.
#include <cstdint>
#include <cstdio>

#include "testsets/launch/exit_words.h"

namespace {

std::string hexadecimal(std::uint32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(code));
  return text;
}

}  // namespace

std::string signal_words(int signal) {
  static const struct {
    std::uint32_t status;
    const char* name;
  } kNames[] = {
      {0xC0000005, "access violation"},
      {0xC00000FD, "stack overflow"},
      {0xC0000094, "integer division by zero"},
      {0xC0000095, "integer overflow"},
      {0xC000008E, "floating-point division by zero"},
      {0xC000008F, "floating-point inexact result"},
      {0xC0000090, "floating-point invalid operation"},
      {0xC0000091, "floating-point overflow"},
      {0xC0000092, "floating-point stack check"},
      {0xC0000093, "floating-point underflow"},
      {0xC000008C, "array bounds exceeded"},
      {0xC000001D, "illegal instruction"},
      {0xC0000096, "privileged instruction"},
      {0xC0000006, "in-page error"},
      {0xC0000017, "out of memory"},
      {0xC0000025, "noncontinuable exception"},
      {0xC0000026, "invalid exception disposition"},
      {0xC0000374, "heap corruption"},
      {0xC0000409, "stack buffer overrun"},
      {0xC000013A, "stopped by Ctrl-C"},
      {0xC0000135, "a DLL it needs was not found"},
      {0xC0000139, "an entry point it needs was not found"},
      {0xC0000142, "a DLL failed to start"},
      {0xC000007B, "bad executable image"},
      {0x80000001, "guard page violation"},
      {0x80000002, "misaligned data"},
      {0x80000003, "breakpoint"},
      {0x80000004, "single step"},
  };
  const auto status = static_cast<std::uint32_t>(signal);
  for (const auto& known : kNames) {
    if (known.status == status) return std::string(known.name) + " (" + hexadecimal(status) + ")";
  }
  return "exception " + hexadecimal(status);
}

std::string exit_status_words(int exit_status) {
  const auto code = static_cast<std::uint32_t>(exit_status);
  return "exit status " + (code <= 0xFFFF ? std::to_string(code) : hexadecimal(code));
}

// A job's limits end its processes without a signal of their own: the
// figures the job accounts say which limit was passed.
bool ended_by_cpu_limit(int) { return false; }

bool ended_by_file_size_limit(int) { return false; }
