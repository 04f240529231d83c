/*
 * Reads a test's input and answer files whole, has figures_of_test work out their figures and
 * turns these into one line of text. The first file that fails to read ends the call, with text
 * left unchanged.
 */
#include "testsets/package/test_description.h"

#include "testsets/host/whole_file.h"
#include "testsets/inputs/problem_formats.h"
#include "testsets/package/layout.h"
#include "testsets/sets/test_figures.h"

bool describe_test(const std::string& folder, std::string_view program, int test, std::string& text,
                   std::string& error) {
  // Kept from call to call: a set's tests are described one after another.
  static WholeFile input, answers;
  const std::string input_path = folder + "/" + program_file_name(program, test, FileKind::kInput);
  const std::string answer_path =
      folder + "/" + program_file_name(program, test, FileKind::kAnswer);
  std::string why;
  if (!input.read(input_path, why)) {
    error = input_path + ": " + why;
    return false;
  }
  if (!answers.read(answer_path, why)) {
    error = answer_path + ": " + why;
    return false;
  }
  // The shape tells figures_of_test how this program's input is laid out, so program must be one
  // that has an input format.
  const TestFigures figures =
      figures_of_test(test, input.bytes(), answers.bytes(), input_format_of(program)->shape);
  text = test_description(program, figures) + "\n";
  return true;
}
