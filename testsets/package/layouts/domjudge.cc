// domjudge: the kattis package as DOMjudge imports it, a zip whose root holds
// problem.yaml and data/, with domjudge-problem.ini giving the name and the
// time limit, which the legacy problem.yaml has no field for. DOMjudge shows
// teams a statement only as problem.pdf, .html or .txt (at the root or in
// problem_statement/), never the LaTeX, so the PDF stands beside the LaTeX
// as problem_statement/problem.pdf. LF only.
#include "testsets/package/judge_package.h"
#include "testsets/package/layouts/layouts.h"
#include "testsets/text/yaml_text.h"

namespace {

std::string test_path(const ProblemFacts& problem, int test, FileKind kind) {
  return kKattisLayout.test_path(problem, test, kind);
}

std::vector<PackageFile> package_files(const ProblemFacts& problem, const PackageForm& form) {
  std::vector<PackageFile> files = kKattisLayout.package_files(problem, form);
  files.push_back({"domjudge-problem.ini",
                   "name = " + yaml_quoted(problem_title(problem.name)) + "\ntimelimit = " +
                       std::to_string(time_limit_seconds(form.metadata, problem.name)) + "\n",
                   true});
  // Set from the package's own problem.en.tex (setter_statement.h).
  files.push_back(statement_pdf_file(problem, form, "problem_statement/problem.pdf"));
  files.back().is_default = true;
  return files;
}

std::vector<std::string> test_note_paths(int test) { return kKattisLayout.test_note_paths(test); }

std::vector<std::string> test_notes(const ProblemFacts& problem, const TestFigures& figures) {
  return kKattisLayout.test_notes(problem, figures);
}

std::vector<DefaultFieldEdit> field_edits(const ProblemFacts& problem, const PackageForm& form) {
  return kKattisLayout.field_edits(problem, form);
}

}  // namespace

// Not constexpr: its folders are the kattis layout's, defined in that file.
const Layout kDomjudgeLayout{
    .name = "domjudge",
    .note = "the kattis package zipped as DOMjudge imports it",
    .default_line_ends = LineEnds::kLf,
    .takes_crlf = false,
    .folders = kKattisFolders,
    .archive_root = ArchiveRoot::kContents,
    .always_archived = true,
    .test_path = test_path,
    .package_files = package_files,
    .test_note_paths = test_note_paths,
    .test_notes = test_notes,
    .statement_source = "problem_statement/problem.en.tex",
    .statement_pdf = "problem_statement/problem.pdf",
    .field_edits = field_edits,
};
