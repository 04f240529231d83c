// kattis-2025-09: the Kattis problem package format, version 2025-09: as the
// legacy version, with problem_format_version, the time limit and the
// credits in problem.yaml, the statement in statement/problem.en.tex (its
// sections as the Input and Output environments), each test's description in
// NN.yaml, and inputs the validator must refuse in data/invalid_input/, each
// with its description. LF only.
#include "testsets/package/invalid_inputs.h"
#include "testsets/package/judge_package.h"
#include "testsets/package/layouts/layouts.h"
#include "testsets/text/yaml_text.h"

namespace {

constexpr std::string_view kFolders[] = {"data",
                                         "data/sample",
                                         "data/secret",
                                         "data/invalid_input",
                                         "statement",
                                         "input_validators",
                                         "submissions",
                                         "submissions/accepted",
                                         "submissions/wrong_answer"};

std::string test_path(const ProblemFacts&, int test, FileKind kind) {
  return kattis_test_path(test, kind);
}

std::vector<PackageFile> package_files(const ProblemFacts& problem, const PackageForm& form) {
  std::vector<PackageFile> files = kattis_files(problem, form, KattisVersion::k2025_09);
  for (const InvalidInput& input : invalid_inputs(problem.name)) {
    const std::string path = "data/invalid_input/" + input.name;
    PackageFile in{path + ".in", input.text};
    in.text = false;  // its line ends are the fault of one of them
    files.push_back(std::move(in));
    files.push_back({path + ".yaml", "description: " + yaml_quoted(input.description) + "\n"});
  }
  return files;
}

std::vector<std::string> test_note_paths(int test) {
  return {"data/secret/" + zero_padded(test, 2) + ".yaml"};
}

std::vector<std::string> test_notes(const ProblemFacts& problem, const TestFigures& figures) {
  return {"description: " + yaml_quoted(test_description(problem.name, figures)) + "\n"};
}

std::vector<DefaultFieldEdit> field_edits(const ProblemFacts& problem, const PackageForm& form) {
  return kattis_field_edits(problem, form, KattisVersion::k2025_09);
}

}  // namespace

constexpr Layout kKattis202509Layout{
    .name = "kattis-2025-09",
    .note = "the Kattis format, version 2025-09",
    .default_line_ends = LineEnds::kLf,
    .takes_crlf = false,
    .folders = kFolders,
    .archive_root = ArchiveRoot::kPackageFolder,
    .test_path = test_path,
    .package_files = package_files,
    .test_note_paths = test_note_paths,
    .test_notes = test_notes,
    .field_edits = field_edits,
};
