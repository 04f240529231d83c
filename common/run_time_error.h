// Run-time errors: the one way a failure ends a program. The report goes to
// standard output and the error code becomes the exit status; test files still
// open are not written out.
#pragma once

#include <cstdint>
#include <source_location>

// The codes this suite reports besides the host's own refusals.
constexpr std::uint16_t kFileNotFound = 2;
constexpr std::uint16_t kPathNotFound = 3;
constexpr std::uint16_t kTooManyOpenFiles = 4;
constexpr std::uint16_t kAccessDenied = 5;
constexpr std::uint16_t kInvalidHandle = 6;
constexpr std::uint16_t kDiskReadError = 100;
constexpr std::uint16_t kDiskWriteError = 101;
constexpr std::uint16_t kFileNotAssigned = 102;
constexpr std::uint16_t kFileNotOpen = 103;
constexpr std::uint16_t kFileNotOpenForInput = 104;
constexpr std::uint16_t kFileNotOpenForOutput = 105;
constexpr std::uint16_t kInvalidNumericFormat = 106;
constexpr std::uint16_t kHeapOverflow = 203;

// Unset in the programs' main thread. The thread that answers ahead
// (answer_ahead.h), or a fuzz or test harness that drives a solver inside
// its own process, takes a stopped run back instead of losing the process,
// through ScopedRunTimeErrorTrap below; a child of the tool sets its own to
// pass on what stopped it. RunTimeError calls it first, before any report,
// and a trap that returns lets the report and the exit go ahead.
using RunTimeErrorTrap = void (*)(std::uint16_t code, std::source_location where);
extern constinit thread_local RunTimeErrorTrap run_time_error_trap;

// A run-time error taken back: its code and the failing statement.
struct StoppedRun {
  std::uint16_t code;
  std::source_location where;
};

// For the life of the object, a run-time error on this thread throws
// StoppedRun in place of the report and the exit; the trap set before is
// set back when it goes.
class ScopedRunTimeErrorTrap {
 public:
  ScopedRunTimeErrorTrap();
  ~ScopedRunTimeErrorTrap();
  ScopedRunTimeErrorTrap(const ScopedRunTimeErrorTrap&) = delete;
  ScopedRunTimeErrorTrap& operator=(const ScopedRunTimeErrorTrap&) = delete;

 private:
  RunTimeErrorTrap previous_;
};

// Prints "Runtime error N at 0x...." with the calling chain and an empty line,
// writes out standard output and ends the process with exit status N (capped
// at 255). The address identifies the failing statement's place in the source.
[[noreturn]] void RunTimeError(
    std::uint16_t code,
    std::source_location where = std::source_location::current());
