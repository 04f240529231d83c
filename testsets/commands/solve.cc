#include "testsets/commands/solve.h"

#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "common/answers.h"
#include "common/run_time_error.h"
#include "common/text_file.h"
#include "testsets/host/interruption.h"
#include "testsets/host/whole_file.h"
#include "testsets/inputs/stop_position.h"

namespace {

TextFile solve_input;
TextFile answers_out;

// The token as it can stand in a line of text: a byte that is no printable
// character (a NUL would end the line's text) shown as \xNN.
std::string printable(const std::string& token) {
  std::string shown;
  for (const char c : token) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) {
      shown += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    }
  }
  return shown;
}

void report_stop(const std::string& path, std::uint64_t offset, std::uint16_t code) {
  std::string error;
  const std::optional<StopPosition> found =
      code == kInvalidNumericFormat ? stop_position(path, offset, error) : std::nullopt;
  if (!found) {
    std::fprintf(stderr, "%s: reading stopped with run-time error %u\n", path.c_str(), code);
    return;
  }
  const StopPosition& stop = *found;
  // A token is quoted up to a length that fits a line.
  constexpr std::size_t kQuotedLength = 20;
  static_assert(kQuotedLength < StopPosition::kTokenKept);
  const std::string quoted = stop.token.size() <= kQuotedLength
                                 ? printable(stop.token)
                                 : printable(stop.token.substr(0, kQuotedLength)) + "...";
  const std::string what = stop.token.empty() ? "a number is missing at the end of the file"
                                              : "invalid number '" + quoted + "'";
  std::fprintf(stderr, "%s:%llu:%llu: %s (run-time error %u)\n", path.c_str(),
               static_cast<unsigned long long>(stop.line),
               static_cast<unsigned long long>(stop.column), what.c_str(), code);
}

// Answers one file into answers; false after reporting where it stopped.
bool answer_file(const std::string& path, TextFile& answers, DecideInstance decide) {
  try {
    open_test_input(solve_input, path);
    answer_instances(solve_input, answers, decide);
    close_test_input(solve_input);
    return true;
  } catch (const StoppedRun& stopped) {
    const std::uint64_t offset =
        solve_input.mode == FileMode::kInput ? read_offset(solve_input) : 0;
    if (solve_input.mode != FileMode::kClosed) close_file(solve_input);
    io_result = 0;
    report_stop(path, offset, stopped.code);
    return false;
  }
}

// The temporary file beside out_file that the answers go to first.
std::string temporary_beside(const std::string& out_file) {
  return out_file + ".partial-" + std::to_string(::getpid());
}

}  // namespace

int run_solve(const SolveOptions& options) {
  assert(options.program != nullptr);
  // Every file is looked at first, so that a mistyped name costs no answers.
  bool all_readable = true;
  for (const std::string& path : options.files) {
    std::string error;
    if (!can_read(path, error)) {
      std::fprintf(stderr, "%s: cannot be read: %s\n", path.c_str(), error.c_str());
      all_readable = false;
    }
  }
  if (!all_readable) return 1;

  const ScopedRunTimeErrorTrap trap;
  TextFile* answers = &standard_output;
  const bool to_file = !options.out_file.empty();
  const std::string partial = to_file ? temporary_beside(options.out_file) : std::string();
  bool answered = true;
  std::string error;
  // The answers are made in this process, with no place to stop: a signal
  // ends the run at once, and the file it was writing goes.
  if (to_file) remove_at_interruption(partial.c_str());
  if (to_file && !(can_replace(options.out_file, error) && can_create(partial, error))) {
    remove_at_interruption(nullptr);
    std::fprintf(stderr, "%s: cannot be written: %s\n", options.out_file.c_str(), error.c_str());
    return 1;
  }
  try {
    if (to_file) {
      create_for_writing(answers_out, partial);
      io_check();
      answers = &answers_out;
    } else {
      open_standard_output();
    }
  } catch (const StoppedRun& stopped) {
    std::fprintf(stderr, "%s: cannot be written (run-time error %u)\n", options.out_file.c_str(),
                 stopped.code);
    answered = false;
  }
  for (std::size_t k = 0; answered && k < options.files.size(); ++k) {
    answered = answer_file(options.files[k], *answers, options.program->decide_instance);
  }
  try {
    if (to_file && answered) {
      close_file(answers_out);
      io_check();
      std::error_code moved;
      std::filesystem::rename(partial, options.out_file, moved);
      if (!moved) remove_at_interruption(nullptr);
      if (moved) {
        std::fprintf(stderr, "%s: cannot be written: %s\n", options.out_file.c_str(),
                     moved.message().c_str());
        answered = false;
      }
    } else if (!to_file) {
      flush_standard_output();
      io_check();
    }
  } catch (const StoppedRun& stopped) {
    std::fprintf(stderr, "%s: cannot be written (run-time error %u)\n",
                 to_file ? options.out_file.c_str() : "standard output", stopped.code);
    answered = false;
  }
  if (to_file && !answered) {
    if (answers_out.mode != FileMode::kClosed) close_file(answers_out);
    io_result = 0;
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    remove_at_interruption(nullptr);
  }
  return answered ? 0 : 1;
}
