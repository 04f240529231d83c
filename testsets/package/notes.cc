#include "testsets/package/notes.h"

#include <cassert>

#include "testsets/host/whole_file.h"
#include "testsets/programs/registry.h"

bool make_test_notes(const PackageForm& form, const ProblemFacts& problem, int test,
                     const std::string& folder, std::vector<PackageFile>* notes,
                     std::string* error) {
  notes->clear();
  const std::vector<std::string> paths = form.layout->test_note_paths(test);
  if (paths.empty()) return true;
  // Kept from call to call: a set's tests are noted one after another.
  static WholeFile input, answers;
  const std::string input_path =
      folder + "/" + program_file_name(problem.name, test, FileKind::kInput);
  const std::string answer_path =
      folder + "/" + program_file_name(problem.name, test, FileKind::kAnswer);
  if (!input.read(input_path, error) || !answers.read(answer_path, error)) return false;
  const TestFigures figures =
      figures_of_test(test, input.bytes(), answers.bytes(), input_format_of(problem.name)->shape);
  const std::vector<std::string> texts = form.layout->test_notes(problem, figures);
  assert(texts.size() == paths.size());  // a layout gives a text for each of its paths
  for (std::size_t k = 0; k < paths.size(); ++k) notes->push_back({paths[k], texts[k]});
  return true;
}
