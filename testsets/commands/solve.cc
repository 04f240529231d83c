#include "testsets/commands/solve.h"

#include <cassert>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "common/answers.h"
#include "common/run_time_error.h"
#include "common/text_file.h"
#include "testsets/host/error_report.h"
#include "testsets/host/file.h"
#include "testsets/host/replacing.h"
#include "testsets/host/whole_file.h"
#include "testsets/inputs/stop_position.h"
#include "testsets/programs/registry.h"
#include "testsets/sets/frame_run.h"
#include "testsets/sets/run_time_words.h"

namespace {

TextFile solve_input;
TextFile answers_out;

// One file to answer, read whole when its turn comes (standard input at
// the start).
struct SolveInput {
  std::string shown;  // its name in messages
  std::string path;   // where the frame opens it
  bool remove_once_open = false;
  std::string_view bytes;
};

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

TextFile probe_input, probe_answers;

// Where the frame's reading of text stops, as it reads a file of it; nullopt
// when it reads it all, or the file to read cannot be made.
std::optional<std::uint64_t> stop_offset_in(const std::string& text, DecideInstance decide) {
  PrivateFolder folder;
  std::string error;
  if (!folder.create_temporary("testsets-solve.", &error)) return std::nullopt;
  const std::string input = folder.path() + "/probe.in";
  if (!write_whole_file(input, text, &error)) return std::nullopt;
  std::optional<std::uint64_t> offset;
  run_in_frame(
      [&] {
        open_test_input(probe_input, input);
        create_for_writing(probe_answers, folder.path() + "/probe.ans");
        io_check();
        answer_instances(probe_input, probe_answers, decide);
        close_file(probe_input);
        close_file(probe_answers);
        io_check();
      },
      {&probe_input, &probe_answers},
      [&] {
        if (probe_input.mode == FileMode::kInput) offset = read_offset(probe_input);
      });
  return offset;
}

// The end of bytes as a stop position: a number missing there.
StopPosition end_of(std::string_view bytes) {
  StopPosition end{1, 1, std::string()};
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    const bool line_end =
        bytes[k] == '\r' || (bytes[k] == '\n' && (k == 0 || bytes[k - 1] != '\r'));
    if (line_end) ++end.line;
    end.column = bytes[k] == '\r' || bytes[k] == '\n' ? 1 : end.column + 1;
  }
  return end;
}

// Where the reading of input stopped, in words: the line, column and token
// where a number could not be read, else what failed.
void report_stop(const SolveInput& input, std::uint64_t offset, std::uint16_t code,
                 DecideInstance decide) {
  if (code != kInvalidNumericFormat) {
    report_error(input.shown + ": reading stopped: " + run_time_error_words(code));
    return;
  }
  StopPosition stop = stop_position_in(input.bytes, offset);
  // A stop at the very end after a token: the reader took that token, or
  // passed over it as the rest of a line and then found no number. With a
  // line end added, a token taken still stops the reading there, and a
  // token passed over lets the reading go on to the new end.
  if (!stop.token.empty() && offset == input.bytes.size()) {
    const std::optional<std::uint64_t> probe =
        stop_offset_in(std::string(input.bytes) + "\n", decide);
    if (probe && *probe == input.bytes.size() + 1) stop = end_of(input.bytes);
  }
  // A token is quoted up to a length that fits a line.
  constexpr std::size_t kQuotedLength = 20;
  static_assert(kQuotedLength < StopPosition::kTokenKept);
  const std::string quoted = stop.token.size() <= kQuotedLength
                                 ? printable(stop.token)
                                 : printable(stop.token.substr(0, kQuotedLength)) + "...";
  const std::string what = stop.token.empty() ? "a number is missing at the end of the file"
                                              : "invalid number '" + quoted + "'";
  report_error(input.shown + ":" + std::to_string(stop.line) + ":" + std::to_string(stop.column) +
               ": " + what);
}

// The instances of input as the frame answers them (answers.h), each answer
// line ended as eol asks.
void answer_instances_ending(TextFile& input, TextFile& answers, DecideInstance decide,
                             AnswerEnds eol) {
  if (eol == AnswerEnds::kCrLf) {
    answer_instances(input, answers, decide);  // the program's own bytes
    return;
  }
  const std::uint16_t count = read_instance_count(input);
  for (std::uint32_t k = 1; k <= count; ++k) {
    write_str(answers, decide(input) == Answer::kYes ? "YES\n" : "NO\n");
    finish_write(answers);
    finish_instance_line(input);
  }
}

// Answers one input into answers; false after reporting where it stopped.
bool answer_file(const SolveInput& input, TextFile& answers, const SolveOptions& options) {
  std::uint64_t offset = 0;
  const std::optional<std::uint16_t> stopped = run_in_frame(
      [&] {
        open_test_input(solve_input, input.path);
        // A copy of standard input is read through its handle alone.
        if (input.remove_once_open) remove_file(input.path);
        answer_instances_ending(solve_input, answers, options.program->decide_instance,
                                options.eol);
        close_test_input(solve_input);
      },
      {&solve_input},
      [&] {
        if (solve_input.mode == FileMode::kInput) offset = read_offset(solve_input);
      });
  if (!stopped) return true;
  report_stop(input, offset, *stopped, options.program->decide_instance);
  return false;
}

// Opens answers: standard output, or the file out_file's temporary is
// created as; false after reporting why not.
bool open_answers(ReplacingFile* out_file, TextFile& answers) {
  std::string error;
  if (out_file != nullptr && !out_file->begin(&error)) {
    report_error(error);
    return false;
  }
  const std::optional<std::uint16_t> stopped = run_in_frame(
      [&] {
        if (out_file != nullptr) {
          create_for_writing(answers, out_file->temporary());
          io_check();
        } else {
          open_standard_output();
        }
      },
      {});
  if (!stopped) return true;
  report_error(path_error(out_file != nullptr ? out_file->destination() : "standard output",
                          "cannot be written", run_time_error_words(*stopped)));
  return false;
}

// Writes out what answers holds; false after reporting why not.
bool finish_answers(ReplacingFile* out_file, TextFile& answers) {
  const std::optional<std::uint16_t> stopped = run_in_frame(
      [&] {
        if (out_file != nullptr) {
          close_file(answers);
        } else {
          flush_standard_output();
        }
        io_check();
      },
      {});
  if (stopped) {
    report_error(path_error(out_file != nullptr ? out_file->destination() : "standard output",
                            "cannot be written", run_time_error_words(*stopped)));
    return false;
  }
  std::string error;
  if (out_file != nullptr && !out_file->commit(&error)) {
    report_error(error);
    return false;
  }
  return true;
}

// Makes ready the input named (standard input for "-", read whole and
// copied into a file of the run's own that goes once it is open): false
// after reporting that it cannot be read.
bool prepare_input(const std::string& name, WholeFile& standard_input, PrivateFolder& copies,
                   SolveInput& input) {
  input.shown = name == "-" ? "standard input" : name;
  input.path = name;
  std::string error;
  if (name != "-") {
    if (can_read(name, &error)) return true;
    report_error(error);
    return false;
  }
  if (!standard_input.read("/dev/stdin", &error)) {
    report_error(error);
    return false;
  }
  input.bytes = standard_input.bytes();
  input.remove_once_open = true;
  if (!copies.create_temporary("testsets-solve.", &error)) {
    report_error(path_error(input.shown, "cannot be read", std::string_view(error)));
    return false;
  }
  input.path = copies.path() + "/standard-input";
  if (!write_whole_file(input.path, input.bytes, &error)) {
    report_error(path_error(input.shown, "cannot be read", std::string_view(error)));
    return false;
  }
  return true;
}

// The input's bytes, read whole into file where they are not held already.
bool load_input(SolveInput& input, WholeFile& file) {
  if (input.remove_once_open) return true;
  std::string error;
  if (!file.read(input.path, &error)) {
    report_error(error);
    return false;
  }
  input.bytes = file.bytes();
  return true;
}

// The answer file's name for an input in a folder of answers: NAME.oNN for
// a program's NAME.iNN, X.ans for X.in, and the input's name with .ans
// added otherwise ("standard-input.ans" for "-").
std::string answer_name_for(const std::string& input) {
  if (input == "-") return "standard-input.ans";
  std::string name = host_path(input).filename().string();
  const std::size_t dot = name.rfind('.');
  const std::string suffix = dot == std::string::npos ? "" : name.substr(dot);
  if (suffix.size() == 4 && suffix[1] == 'i' &&
      std::isdigit(static_cast<unsigned char>(suffix[2])) &&
      std::isdigit(static_cast<unsigned char>(suffix[3]))) {
    name[dot + 1] = 'o';
    return name;
  }
  if (suffix == ".in") return name.substr(0, dot) + ".ans";
  return name + ".ans";
}

// Says that input is not valid for the problem, at its first fault: an
// error under --strict (the file is not answered), else a warning after its
// answers (the program's reading of it). A reading that stops says enough.
void report_fault(const SolveInput& input, const FormatFault& fault, const SolveOptions& options) {
  report_error(input.shown + ":" + std::to_string(fault.line) + ":" + std::to_string(fault.column) +
               ": " + (options.strict ? "" : "warning: ") + fault.what + " (not valid for " +
               std::string(options.program->name) +
               (options.strict ? ": not answered" : "; answered as the program reads it") + ")");
}

// Checks and answers one input; false after reporting what stopped it.
bool check_and_answer(const SolveInput& input, TextFile& answers, const InputFormat& format,
                      const SolveOptions& options) {
  const std::optional<FormatFault> fault = check_input_format(input.bytes, format);
  if (fault && options.strict) {
    report_fault(input, *fault, options);
    return false;
  }
  if (!answer_file(input, answers, options)) return false;
  if (fault) report_fault(input, *fault, options);
  return true;
}

// Answers the inputs in order into out_file, or standard output when it is
// nullptr; false after reporting what stopped it.
bool answer_into(ReplacingFile* out_file, const std::vector<SolveInput*>& inputs,
                 const InputFormat& format, const SolveOptions& options) {
  TextFile& answers = out_file != nullptr ? answers_out : standard_output;
  bool answered = open_answers(out_file, answers);
  WholeFile file;
  for (std::size_t k = 0; answered && k < inputs.size(); ++k) {
    answered =
        load_input(*inputs[k], file) && check_and_answer(*inputs[k], answers, format, options);
  }
  // The answers to standard output stand even when a later file failed.
  if (answered || out_file == nullptr) answered = finish_answers(out_file, answers) && answered;
  if (out_file != nullptr && answers_out.mode != FileMode::kClosed) close_file(answers_out);
  io_result = 0;
  return answered;
}

}  // namespace

int run_solve(const SolveOptions& options) {
  assert(options.program != nullptr);
  const InputFormat* format = input_format_of(options.program->name);
  assert(format != nullptr);  // every program has one
  // Every file is looked at first, so that a mistyped name costs no answers.
  std::vector<SolveInput> inputs(options.files.size());
  WholeFile standard_input;
  PrivateFolder copies;
  bool all_ready = true;
  for (std::size_t k = 0; k < inputs.size(); ++k) {
    all_ready = prepare_input(options.files[k], standard_input, copies, inputs[k]) && all_ready;
  }
  if (!all_ready) return 1;
  const ScopedRunTimeErrorTrap trap;
  bool answered = true;
  if (!options.out_folder.empty()) {
    for (std::size_t k = 0; answered && k < inputs.size(); ++k) {
      ReplacingFile out_file(options.out_folder + "/" + answer_name_for(options.files[k]));
      answered = answer_into(&out_file, {&inputs[k]}, *format, options);
    }
    return answered ? 0 : 1;
  }
  // The answers are made in this process, with no place to stop: a signal
  // ends the run at once, and the file it was writing goes with it.
  std::unique_ptr<ReplacingFile> out_file;
  if (!options.out_file.empty()) out_file = std::make_unique<ReplacingFile>(options.out_file);
  std::vector<SolveInput*> all;
  for (SolveInput& input : inputs) all.push_back(&input);
  return answer_into(out_file.get(), all, *format, options) ? 0 : 1;
}
