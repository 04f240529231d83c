/*
 * Turns the judge texts kept for a program into the files of a package: the statement with its
 * limits filled in, the sample, the validator, the solutions and the Kattis metadata. Small
 * builders each return a text or a short list, and kattis_files joins them under the paths of the
 * chosen version. The metadata can come out as a whole problem.yaml or as single field edits.
 * Texts are put together with LF, so give_line_ends belongs after the last file is added and must
 * not run twice on the same list.
 */
#include "testsets/package/judge_package.h"

#include <cassert>
#include <utility>

#include "testsets/package/layouts/layouts.h"
#include "testsets/programs/judge_files.h"
#include "testsets/programs/problem_metadata.h"
#include "testsets/programs/registry.h"
#include "testsets/statement/statement_pdf.h"
#include "testsets/text/yaml_text.h"

namespace {

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  // The search goes on past the inserted text. Without that, replacing LF by CR LF would find the
  // same LF again and never end. from must not be empty.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The section of the statement that starts with \section*{name} turned into
// the environment of that name, ending where the next section starts or the
// text ends.
void section_to_environment(std::string& text, std::string_view name) {
  const std::string heading = "\\section*{" + std::string(name) + "}";
  const std::size_t start = text.find(heading);
  // A statement without this section is left as it is.
  if (start == std::string::npos) return;
  std::size_t end = text.find("\\section*{", start + heading.size());
  if (end == std::string::npos) end = text.size();
  while (end > start && text[end - 1] == '\n') --end;
  // The closing line goes in first because it lies behind the heading: rewriting the heading first
  // would change the length before end and make that position wrong. The blank lines trimmed from
  // the range are not deleted; they now follow the closing line.
  text.insert(end, "\n\\end{" + std::string(name) + "}");
  text.replace(start, heading.size(), "\\begin{" + std::string(name) + "}");
}

// The legacy version has author as a top-level key, the other nests it under credits. An empty
// author or source writes no line, since a key without a value would say something else than a
// missing key.
std::string credits_lines(const PackageMetadata& metadata, KattisVersion version) {
  std::string lines;
  if (!metadata.author.empty()) {
    lines += version == KattisVersion::kLegacy
                 ? "author: " + yaml_quoted(metadata.author) + "\n"
                 : "credits:\n  authors: " + yaml_quoted(metadata.author) + "\n";
  }
  if (!metadata.source.empty()) lines += "source: " + yaml_quoted(metadata.source) + "\n";
  return lines;
}

}  // namespace

std::string statement_latex(std::string_view program, StatementStyle style,
                            const PackageMetadata& metadata) {
  std::string text(judge_text(program, "statement.tex"));
  const int seconds = time_limit_seconds(metadata, program);
  // The number and its unit go in together, as "1 second" or "2 seconds", so the statement's text
  // must not add a unit after the placeholder.
  replace_all(text, "@time-limit@",
              std::to_string(seconds) + (seconds == 1 ? " second" : " seconds"));
  replace_all(text, "@memory-limit@", std::to_string(metadata.memory_limit) + " MiB");
  // Only these two sections become environments; any other heading keeps its form in both styles.
  if (style == StatementStyle::kEnvironments) {
    section_to_environment(text, "Input");
    section_to_environment(text, "Output");
  }
  return text;
}

std::vector<PackageFile> sample_files(std::string_view program, const std::string& input_path,
                                      const std::string& answer_path) {
  return {{input_path, std::string(judge_text(program, "sample.in"))},
          {answer_path, std::string(judge_text(program, "sample.ans"))}};
}

std::string validator_source(std::string_view program, ValidatorConvention convention,
                             LineEnds line_ends) {
  std::string text(judge_text(program, "validator.cpp"));
  // The stored source already answers in the Kattis convention, so it goes out unchanged and
  // line_ends plays no part.
  if (convention == ValidatorConvention::kKattis) return text;
  // The three lines judge/join_validator.cmake writes for the Kattis
  // convention.
  const std::pair<std::string_view, std::string_view> kTestlib[] = {
      {"constexpr int kValidExit = 42;", "constexpr int kValidExit = 0;"},
      {"constexpr int kInvalidExit = 43;", "constexpr int kInvalidExit = 3;"},
      {"constexpr LineEndRule kTakenLineEnds = LineEndRule::kLfOnly;",
       line_ends == LineEnds::kCrLf
           ? "constexpr LineEndRule kTakenLineEnds = LineEndRule::kCrLfOnly;"
           : "constexpr LineEndRule kTakenLineEnds = LineEndRule::kLfOnly;"}};
  // The lines are looked up letter by letter, so a change to one of them in the joined validator
  // must be made in this table too. Where asserts are compiled out, a line not found makes replace
  // throw std::out_of_range. With LF line ends the third pair puts back the line it found, so one
  // loop serves both cases.
  for (const auto& [kattis, testlib] : kTestlib) {
    const std::size_t at = text.find(kattis);
    assert(at != std::string::npos);  // the joined validator has each line once
    text.replace(at, kattis.size(), testlib);
  }
  return text;
}

std::vector<PackageFile> solution_files(std::string_view program, const std::string& accepted_path,
                                        const std::string& wrong_folder) {
  std::vector<PackageFile> files = {
      {accepted_path, std::string(judge_text(program, "accepted.cpp"))}};
  for (const JudgeFile* wrong : wrong_solutions(program)) {
    files.push_back({wrong_folder + "/" + std::string(wrong->name), std::string(wrong->text)});
  }
  return files;
}

std::vector<PackageFile> judge_program_files(std::string_view program, PackageFile validator,
                                             const std::string& accepted_path,
                                             const std::string& wrong_folder) {
  std::vector<PackageFile> files = {std::move(validator)};
  append_files(files, solution_files(program, accepted_path, wrong_folder));
  return files;
}

PackageFile statement_pdf_file(const ProblemFacts& problem, const PackageForm& form,
                               const std::string& path) {
  PackageFile file{
      path, statement_pdf(problem.name,
                          statement_latex(problem.name, StatementStyle::kSections, form.metadata))};
  // Keeps give_line_ends away from the PDF: a CR put before every LF byte would shift its binary
  // content and break it.
  file.text = false;
  return file;
}

std::string kattis_problem_yaml(const ProblemFacts& problem, const PackageForm& form,
                                KattisVersion version) {
  const PackageMetadata& metadata = form.metadata;
  std::string yaml;
  if (version == KattisVersion::k2025_09) yaml += "problem_format_version: 2025-09\n";
  yaml += "name: " + yaml_quoted(problem_title(problem.name)) + "\n";
  yaml += "uuid: " + std::string(program_entry(problem.name).uuid) + "\n";
  // The license is written without quotes, unlike the title, author and source, so it has to be a
  // plain YAML value by itself.
  yaml += "license: " + metadata.license + "\n";
  yaml += credits_lines(metadata, version);
  // The memory limit is written for both versions, so this key never stands empty, even in the
  // legacy form, which gets no time limit here.
  yaml += "limits:\n";
  if (version == KattisVersion::k2025_09)
    yaml += "  time_limit: " + std::to_string(time_limit_seconds(metadata, problem.name)) + "\n";
  yaml += "  memory: " + std::to_string(metadata.memory_limit) + "\n";
  return yaml;
}

std::vector<DefaultFieldEdit> kattis_field_edits(const ProblemFacts& problem,
                                                 const PackageForm& form, KattisVersion version) {
  const PackageMetadata& metadata = form.metadata;
  const bool legacy = version == KattisVersion::kLegacy;
  std::vector<FieldEdit> fields;
  // The given flags decide, not the values, so a default in the metadata produces no edit.
  if (metadata.given.license) fields.push_back({{"license"}, metadata.license});
  if (metadata.given.author) {
    // The names are the path of keys from the top of the file down, matching where credits_lines
    // puts the author in each version.
    fields.push_back({legacy ? std::vector<std::string>{"author"}
                             : std::vector<std::string>{"credits", "authors"},
                      yaml_quoted(metadata.author)});
  }
  if (metadata.given.source) fields.push_back({{"source"}, yaml_quoted(metadata.source)});
  // A time limit given for a legacy package makes no edit, just as kattis_problem_yaml writes no
  // such field for it.
  if (metadata.given.time_limit && !legacy) {
    fields.push_back(
        {{"limits", "time_limit"}, std::to_string(time_limit_seconds(metadata, problem.name))});
  }
  if (metadata.given.memory_limit)
    fields.push_back({{"limits", "memory"}, std::to_string(metadata.memory_limit)});
  std::vector<DefaultFieldEdit> edits;
  for (FieldEdit& field : fields) edits.push_back({"problem.yaml", std::move(field)});
  return edits;
}

std::vector<PackageFile> kattis_files(const ProblemFacts& problem, const PackageForm& form,
                                      KattisVersion version) {
  // One flag picks both the statement's folder and its style, which must change together.
  const bool legacy = version == KattisVersion::kLegacy;
  std::vector<PackageFile> files = {
      {"problem.yaml", kattis_problem_yaml(problem, form, version), true},
      {legacy ? "problem_statement/problem.en.tex" : "statement/problem.en.tex",
       statement_latex(problem.name,
                       legacy ? StatementStyle::kSections : StatementStyle::kEnvironments,
                       form.metadata),
       true}};
  append_files(files, sample_files(problem.name, "data/sample/01.in", "data/sample/01.ans"));
  // LF is passed whatever the form says, because validator_source ignores it for Kattis.
  append_files(files,
               judge_program_files(
                   problem.name,
                   {"input_validators/validator.cpp",
                    validator_source(problem.name, ValidatorConvention::kKattis, LineEnds::kLf)},
                   "submissions/accepted/accepted.cpp", "submissions/wrong_answer"));
  return files;
}

std::string kattis_test_path(int test, FileKind kind) {
  // Test 7 gives data/secret/07.in and data/secret/07.ans; the shared stem is what pairs an input
  // with its answer.
  return "data/secret/" + zero_padded(test, 2) + (kind == FileKind::kInput ? ".in" : ".ans");
}

void give_line_ends(std::vector<PackageFile>& files, const PackageForm& form) {
  if (form.line_ends != LineEnds::kCrLf) return;
  for (PackageFile& file : files) {
    if (!file.text) continue;
    // Each LF gets a CR without a look at the byte before it, so the content must hold bare LF:
    // "a\nb\n" grows from 4 bytes to 6, while a CR LF already there would become CR CR LF.
    replace_all(file.content, "\n", "\r\n");
  }
}

void append_files(std::vector<PackageFile>& files, std::vector<PackageFile> more) {
  // more is this function's own copy, so its entries can be moved out; their order is kept.
  for (PackageFile& file : more) files.push_back(std::move(file));
}
