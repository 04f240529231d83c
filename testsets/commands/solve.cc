#include "testsets/commands/solve.h"

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "common/answers.h"
#include "common/run_time_error.h"
#include "common/text_file.h"
#include "testsets/host/replacing.h"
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
      code == kInvalidNumericFormat ? stop_position(path, offset, &error) : std::nullopt;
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

// Opens answers: standard output, or the file out_file's temporary is
// created as; false after reporting why not.
bool open_answers(ReplacingFile* out_file, TextFile& answers) {
  std::string error;
  if (out_file != nullptr && !out_file->begin(&error)) {
    std::fprintf(stderr, "%s: cannot be written: %s\n", out_file->destination().c_str(),
                 error.c_str());
    return false;
  }
  try {
    if (out_file != nullptr) {
      create_for_writing(answers, out_file->temporary());
      io_check();
    } else {
      open_standard_output();
    }
    return true;
  } catch (const StoppedRun& stopped) {
    std::fprintf(stderr, "%s: cannot be written (run-time error %u)\n",
                 out_file != nullptr ? out_file->destination().c_str() : "standard output",
                 stopped.code);
    return false;
  }
}

// Writes out what answers holds; false after reporting why not.
bool finish_answers(ReplacingFile* out_file, TextFile& answers) {
  const char* shown = out_file != nullptr ? out_file->destination().c_str() : "standard output";
  try {
    if (out_file != nullptr) {
      close_file(answers);
    } else {
      flush_standard_output();
    }
    io_check();
  } catch (const StoppedRun& stopped) {
    std::fprintf(stderr, "%s: cannot be written (run-time error %u)\n", shown, stopped.code);
    return false;
  }
  std::string error;
  if (out_file != nullptr && !out_file->commit(&error)) {
    std::fprintf(stderr, "%s: cannot be written: %s\n", shown, error.c_str());
    return false;
  }
  return true;
}

}  // namespace

int run_solve(const SolveOptions& options) {
  assert(options.program != nullptr);
  // Every file is looked at first, so that a mistyped name costs no answers.
  bool all_readable = true;
  for (const std::string& path : options.files) {
    std::string error;
    if (!can_read(path, &error)) {
      std::fprintf(stderr, "%s: cannot be read: %s\n", path.c_str(), error.c_str());
      all_readable = false;
    }
  }
  if (!all_readable) return 1;

  const ScopedRunTimeErrorTrap trap;
  // The answers are made in this process, with no place to stop: a signal
  // ends the run at once, and the file it was writing goes with it.
  std::unique_ptr<ReplacingFile> out_file;
  if (!options.out_file.empty()) out_file = std::make_unique<ReplacingFile>(options.out_file);
  TextFile& answers = out_file ? answers_out : standard_output;
  bool answered = open_answers(out_file.get(), answers);
  for (std::size_t k = 0; answered && k < options.files.size(); ++k) {
    answered = answer_file(options.files[k], answers, options.program->decide_instance);
  }
  // The answers to standard output stand even when a later file failed.
  if (answered || !out_file) answered = finish_answers(out_file.get(), answers) && answered;
  if (out_file && answers_out.mode != FileMode::kClosed) close_file(answers_out);
  io_result = 0;
  return answered ? 0 : 1;
}
