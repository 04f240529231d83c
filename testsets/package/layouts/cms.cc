// cms: the Italian format of CMS's loader: task.yaml (the name and title, the
// test count, the public testcase, no tokens, the limits, standard input and
// output), the testcases as input/inputN.txt and output/outputN.txt,
// numbered from 0 and not padded: the sample first, public, so that a
// contestant sees its result, then test N as N. The statement in
// statement/statement.pdf, the accepted and wrong solutions in sol/, and the
// source of the output checker as check/checker.cpp (CMS takes the checker
// only built, as check/checker; without it, it compares by its own diff). LF
// by default.
#include "common/test_set.h"
#include "testsets/package/judge_package.h"
#include "testsets/package/layouts/layouts.h"
#include "testsets/programs/judge_files.h"
#include "testsets/text/yaml_text.h"

namespace {

constexpr std::string_view kCmsFolders[] = {"input", "output", "statement", "sol", "check"};

std::string test_path(const ProblemFacts&, int test, FileKind kind) {
  return input_output_path(std::to_string(test), kind);
}

std::string task_yaml(const ProblemFacts& problem, const PackageForm& form) {
  return "name: " + std::string(problem.name) + "\n" +
         "title: " + yaml_quoted(problem_title(problem.name)) + "\n" +
         "n_input: " + std::to_string(problem.test_count + 1) + "\n" +
         "public_testcases: \"0\"\n"
         "score_mode: max\n"
         "token_mode: disabled\n"
         "time_limit: " +
         std::to_string(time_limit_seconds(form.metadata, problem.name)) + ".0\n" +
         "memory_limit: " + std::to_string(form.metadata.memory_limit) + "\n" +
         "infile: \"\"\n"
         "outfile: \"\"\n"
         "primary_language: en\n";
}

// task.yaml and the statement PDF are defaults: a setter's own are kept.
std::vector<PackageFile> package_files(const ProblemFacts& problem, const PackageForm& form) {
  std::vector<PackageFile> files = {{"task.yaml", task_yaml(problem, form), true}};
  append_files(files, sample_files(problem.name, input_output_path("0", FileKind::kInput),
                                   input_output_path("0", FileKind::kAnswer)));
  append_files(files, solution_files(problem.name, "sol/accepted.cpp", "sol"));
  files.push_back({"check/checker.cpp", std::string(judge_text(problem.name, "cms_checker.cpp"))});
  give_line_ends(files, form);
  files.push_back(statement_pdf_file(problem, form, "statement/statement.pdf"));
  files.back().is_default = true;
  return files;
}

// In a task.yaml of the setter's: the test count, which the tool keeps
// true, and the limits the command line gives.
std::vector<DefaultFieldEdit> field_edits(const ProblemFacts& problem, const PackageForm& form) {
  std::vector<DefaultFieldEdit> edits = {
      {"task.yaml", {{"n_input"}, std::to_string(problem.test_count + 1)}}};
  if (form.metadata.given.time_limit) {
    edits.push_back(
        {"task.yaml",
         {{"time_limit"}, std::to_string(time_limit_seconds(form.metadata, problem.name)) + ".0"}});
  }
  if (form.metadata.given.memory_limit) {
    edits.push_back({"task.yaml", {{"memory_limit"}, std::to_string(form.metadata.memory_limit)}});
  }
  return edits;
}

}  // namespace

constexpr Layout kCmsLayout{
    .name = "cms",
    .default_line_ends = LineEnds::kLf,
    .folders = kCmsFolders,
    .test_path = test_path,
    .package_files = package_files,
    .field_edits = field_edits,
};
