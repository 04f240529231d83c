// kattis: the tests under data/secret as NN.in and NN.ans, each with its
// one-line description in NN.desc, and the problem's name in problem.yaml.
// LF by default: its checkers warn on any CR.
#include "testsets/package/layouts/layouts.h"

namespace {

constexpr std::string_view kFolders[] = {"data", "data/secret"};

std::string test_path(const ProblemFacts&, int test, FileKind kind) {
  return "data/secret/" + zero_padded(test, 2) + (kind == FileKind::kInput ? ".in" : ".ans");
}

std::vector<PackageFile> package_files(const ProblemFacts& problem, const PackageForm&) {
  return {{"problem.yaml", "name: " + std::string(problem.name) + "\n"}};
}

std::vector<std::string> test_note_paths(int test) {
  return {"data/secret/" + zero_padded(test, 2) + ".desc"};
}

std::vector<std::string> test_notes(const ProblemFacts& problem, const TestFigures& figures) {
  return {test_description(problem.name, figures) + "\n"};
}

}  // namespace

constexpr Layout kKattisLayout{
    .name = "kattis",
    .default_line_ends = LineEnds::kLf,
    .folders = kFolders,
    .test_path = test_path,
    .package_files = package_files,
    .test_note_paths = test_note_paths,
    .test_notes = test_notes,
};
