#include "testsets/sets/extra_tests.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "common/answers.h"
#include "common/text_file.h"
#include "testsets/host/file.h"
#include "testsets/host/paths.h"
#include "testsets/host/whole_file.h"
#include "testsets/programs/program_files.h"
#include "testsets/programs/registry.h"
#include "testsets/sets/frame_run.h"
#include "testsets/sets/run_time_words.h"
#include "testsets/sets/small_tests.h"

namespace {

// The most tests a package may hold: the programs' names take three digits.
constexpr std::size_t kMostTests = 999;

// Whether name comes before other when their runs of digits are compared as
// numbers ("2.in" before "10.in") and the rest byte by byte.
bool before_in_number_order(const std::string& name, const std::string& other) {
  std::size_t i = 0, j = 0;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  while (i < name.size() && j < other.size()) {
    if (digit(name[i]) && digit(other[j])) {
      std::size_t i_end = i, j_end = j;
      while (i_end < name.size() && digit(name[i_end])) ++i_end;
      while (j_end < other.size() && digit(other[j_end])) ++j_end;
      // Leading zeros do not count; then the longer run is the larger number.
      while (i + 1 < i_end && name[i] == '0') ++i;
      while (j + 1 < j_end && other[j] == '0') ++j;
      if (i_end - i != j_end - j) return i_end - i < j_end - j;
      const int order = name.compare(i, i_end - i, other, j, j_end - j);
      if (order != 0) return order < 0;
      i = i_end;
      j = j_end;
    } else {
      if (name[i] != other[j]) return name[i] < other[j];
      ++i;
      ++j;
    }
  }
  if (name.size() - i != other.size() - j) return name.size() - i < other.size() - j;
  return name < other;
}

// The names of the *.in files in folder, in number order; false with error
// when the folder cannot be listed.
bool input_names(const std::string& folder, std::vector<std::string>* names, std::string* error) {
  std::vector<std::string> all;
  if (const std::error_code failure = list_folder(folder, &all)) {
    *error = path_error(folder, "cannot be listed", failure);
    return false;
  }
  for (const std::string& name : all) {
    if (name.size() > 3 && name.compare(name.size() - 3, 3, ".in") == 0) names->push_back(name);
  }
  std::sort(names->begin(), names->end(), before_in_number_order);
  return true;
}

// text with each CR LF as LF.
std::string with_lf(std::string_view text) {
  std::string lf;
  lf.reserve(text.size());
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (!(text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n')) lf += text[k];
  }
  return lf;
}

// text (lines ended by LF) with each LF as CR LF.
std::string with_crlf(std::string_view text) {
  std::string crlf;
  crlf.reserve(text.size() + text.size() / 16);
  for (const char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}

bool gather_setter_tests(const ProblemProfile& program, const std::string& folder, bool required,
                         std::vector<ExtraTest>* tests, std::string* error) {
  std::error_code failure;
  const PathKind kind = path_kind(folder, &failure);
  if (!required && (kind == PathKind::kMissing || kind == PathKind::kUnreadable)) return true;
  if (kind != PathKind::kFolder) {
    *error = failure
                 ? path_error(folder, "no folder of tests there", failure)
                 : path_error(folder, "no folder of tests there", std::string_view("not a folder"));
    return false;
  }
  std::vector<std::string> names;
  if (!input_names(folder, &names, error)) return false;
  const InputFormat& format = *input_format_of(program.name);
  WholeFile file;
  for (const std::string& name : names) {
    const std::string path = (host_path(folder) / host_path(name)).string();
    if (!file.read(path, error)) return false;
    if (const std::optional<FormatFault> fault = check_input_format(file.bytes(), format)) {
      *error = path + ":" + std::to_string(fault->line) + ":" + std::to_string(fault->column) +
               ": " + fault->what + " (not valid for " + std::string(program.name) + ")";
      return false;
    }
    tests->push_back({path, with_lf(file.bytes())});
  }
  return true;
}

// The files being written, kept from call to call as the frame's are.
TextFile extra_input, extra_answers;

// Answers the input file at input_path into answer_path with the program's
// solver; false with error naming what failed.
bool answer_with_solver(const ProblemProfile& program, const std::string& input_path,
                        const std::string& answer_path, std::string* error) {
  const std::optional<std::uint16_t> stopped = run_in_frame(
      [&] {
        open_test_input(extra_input, input_path);
        create_for_writing(extra_answers, answer_path);
        io_check();
        answer_instances(extra_input, extra_answers, program.decide_instance);
        close_test_input(extra_input);
        close_file(extra_answers);
        io_check();
      },
      {&extra_input, &extra_answers});
  if (!stopped) return true;
  *error = path_error(answer_path, "cannot be answered", run_time_error_words(*stopped));
  return false;
}

}  // namespace

std::string setter_tests_folder(const std::string& packages_folder, std::string_view program) {
  return (host_path(packages_folder) / host_path(std::string(program) + "-tests")).string();
}

bool gather_extra_tests(const ProblemProfile& program, const std::string& folder, bool required,
                        bool small, std::vector<ExtraTest>* tests, std::string* error) {
  tests->clear();
  if (!gather_setter_tests(program, folder, required, tests, error)) return false;
  if (small) {
    int number = 0;
    for (std::string& text : small_tests(program))
      tests->push_back({"small test " + std::to_string(++number), std::move(text)});
  }
  if (tests->size() > kMostTests - kTestCount) {
    *error = folder + ": " + std::to_string(tests->size()) + " tests, but a package holds " +
             std::to_string(kMostTests - kTestCount) + " at most after its " +
             std::to_string(kTestCount);
    return false;
  }
  return true;
}

bool write_extra_test(const ProblemProfile& program, int test, const ExtraTest& extra,
                      const std::string& folder, std::string* error) {
  const std::string input = folder + "/" + program_file_name(program.name, test, FileKind::kInput);
  const std::string answers =
      folder + "/" + program_file_name(program.name, test, FileKind::kAnswer);
  return write_whole_file(input, with_crlf(extra.input), error) &&
         answer_with_solver(program, input, answers, error);
}
