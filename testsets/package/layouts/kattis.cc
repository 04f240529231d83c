// kattis: the Kattis problem package format, legacy version: problem.yaml,
// the statement in problem_statement/problem.en.tex, the sample under
// data/sample, the tests under data/secret as NN.in and NN.ans, each with its
// one-line description in NN.desc, the input validator under
// input_validators/ and the solutions under submissions/. LF only: the
// format's checkers refuse any CR.
#include "testsets/package/judge_package.h"
#include "testsets/package/layouts/layouts.h"

constexpr std::string_view kKattisFolderNames[] = {"data",
                                                   "data/sample",
                                                   "data/secret",
                                                   "problem_statement",
                                                   "input_validators",
                                                   "submissions",
                                                   "submissions/accepted",
                                                   "submissions/wrong_answer"};
const std::span<const std::string_view> kKattisFolders = kKattisFolderNames;

namespace {

std::string test_path(const ProblemFacts&, int test, FileKind kind) {
  return kattis_test_path(test, kind);
}

std::vector<PackageFile> package_files(const ProblemFacts& problem, const PackageForm& form) {
  return kattis_files(problem, form, KattisVersion::kLegacy);
}

std::vector<std::string> test_note_paths(int test) {
  return {"data/secret/" + zero_padded(test, 2) + ".desc"};
}

std::vector<std::string> test_notes(const ProblemFacts& problem, const TestFigures& figures) {
  return {test_description(problem.name, figures) + "\n"};
}

std::vector<DefaultFieldEdit> field_edits(const ProblemFacts& problem, const PackageForm& form) {
  return kattis_field_edits(problem, form, KattisVersion::kLegacy);
}

}  // namespace

constexpr Layout kKattisLayout{
    .name = "kattis",
    .note = "the Kattis format, legacy version",
    .default_line_ends = LineEnds::kLf,
    .takes_crlf = false,
    .folders = kKattisFolderNames,
    .archive_root = ArchiveRoot::kPackageFolder,
    .test_path = test_path,
    .package_files = package_files,
    .test_note_paths = test_note_paths,
    .test_notes = test_notes,
    .field_edits = field_edits,
};
