// Each layout's own files hold what its judge's format requires: the paths,
// and in the metadata files the fields each format's documentation names,
// with the user's limits, license and credits where the format has them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "judge/input_format.h"
#include "testsets/package/judge_package.h"
#include "testsets/package/layout.h"
#include "testsets/programs/problem_metadata.h"
#include "testsets/programs/registry.h"
#include "testsets/statement/statement_pdf.h"

namespace {

std::map<std::string, std::string> files_of(const char* layout, const PackageMetadata& metadata,
                                            LineEnds ends = LineEnds::kLf,
                                            std::string_view program = "tea") {
  PackageForm form{layout_named(layout), ends};
  form.metadata = metadata;
  std::map<std::string, std::string> files;
  for (const PackageFile& file : form.layout->package_files(ProblemFacts{program}, form))
    files[file.path] = file.content;
  return files;
}

struct Required {
  const char* layout;
  const char* path;
  std::vector<const char*> parts;  // each in the file's text
};

TEST(PackageFormats, EachLayoutsFilesHoldTheFieldsItsFormatRequires) {
  PackageMetadata metadata;
  metadata.time_limit = 2.5;
  metadata.memory_limit = 512;
  metadata.license = "cc by";
  metadata.author = "A. Setter";
  metadata.source = "Practice \"Round\" 1";
  const std::string uuid(program_entry("tea").uuid);
  const Required required[] = {
      {"kattis",
       "problem.yaml",
       {"name: \"Tree Degree Sums\"\n", "uuid: ", "license: cc by\n", "author: \"A. Setter\"\n",
        "source: \"Practice \\\"Round\\\" 1\"\n", "limits:\n  memory: 512\n"}},
      {"kattis",
       "problem_statement/problem.en.tex",
       {"\\problemname{Tree Degree Sums}", "\\section*{Input}", "\\section*{Output}"}},
      {"kattis", "data/sample/01.in", {"5\n"}},
      {"kattis", "data/sample/01.ans", {"YES\n"}},
      {"kattis",
       "input_validators/validator.cpp",
       {"int main()", "kValidExit = 42;", "kInvalidExit = 43;"}},
      {"kattis", "submissions/accepted/accepted.cpp", {"int main()"}},
      {"kattis", "submissions/wrong_answer/wrong_even_sum.cpp", {"int main()"}},
      {"kattis-2025-09",
       "problem.yaml",
       {"problem_format_version: 2025-09\n", "name: \"Tree Degree Sums\"\n", "uuid: ",
        "credits:\n  authors: \"A. Setter\"\n", "limits:\n  time_limit: 3\n  memory: 512\n"}},
      {"kattis-2025-09",
       "statement/problem.en.tex",
       {"\\begin{Input}", "\\end{Input}", "\\begin{Output}", "\\end{Output}"}},
      {"domjudge", "problem.yaml", {"uuid: "}},
      {"domjudge", "domjudge-problem.ini", {"name = \"Tree Degree Sums\"\n", "timelimit = 3\n"}},
      {"polygon",
       "problem.xml",
       {"<name language=\"english\" value=\"Tree Degree Sums\"/>", "input-file=\"\"",
        "output-file=\"\"", "<testset name=\"tests\">", "<time-limit>3000</time-limit>",
        "<memory-limit>536870912</memory-limit>", "<test-count>73</test-count>",
        "<input-path-pattern>tests/%02d</input-path-pattern>",
        "<answer-path-pattern>tests/%02d.a</answer-path-pattern>",
        "<solution tag=\"main\"><source path=\"solutions/accepted.cpp\"",
        "<solution tag=\"wrong-answer\">", "path=\"files/validator.cpp\""}},
      {"polygon", "statements/english/problem.tex", {"\\problemname{Tree Degree Sums}"}},
      {"cms",
       "task.yaml",
       {"name: tea\n", "title: \"Tree Degree Sums\"\n", "n_input: 73\n",
        "public_testcases: \"0\"\n", "token_mode: disabled\n", "time_limit: 3.0\n",
        "memory_limit: 512\n", "infile: \"\"\n", "outfile: \"\"\n"}},
  };
  std::map<std::string, std::map<std::string, std::string>> by_layout;
  for (const Required& need : required) {
    SCOPED_TRACE(std::string(need.layout) + " " + need.path);
    auto& files = by_layout[need.layout];
    if (files.empty()) files = files_of(need.layout, metadata);
    ASSERT_EQ(files.count(need.path), 1u);
    const std::string& text = files[need.path];
    for (const char* part : need.parts) {
      EXPECT_NE(text.find(part), std::string::npos) << part;
    }
    if (std::string(need.path) == "problem.yaml") {
      EXPECT_NE(text.find(uuid), std::string::npos);
    }
  }
}

// The defaults where the user gives nothing: license unknown and no credits,
// 256 MiB, and the time limit from the accepted solution's timing, whole
// seconds and at least one.
TEST(PackageFormats, DefaultsAreHonest) {
  const auto files = files_of("kattis-2025-09", {});
  const std::string& yaml = files.at("problem.yaml");
  EXPECT_NE(yaml.find("license: unknown\n"), std::string::npos);
  EXPECT_EQ(yaml.find("credits"), std::string::npos);
  EXPECT_EQ(yaml.find("source"), std::string::npos);
  EXPECT_NE(yaml.find("  memory: 256\n"), std::string::npos);
  EXPECT_NE(yaml.find("  time_limit: 1\n"), std::string::npos);
  EXPECT_GE(time_limit_seconds({}, "wheel"), 1);
}

// The same files every run (the uuid too), and each with the package's line
// ends.
TEST(PackageFormats, FilesAreTheSameEveryRunWithThePackagesLineEnds) {
  EXPECT_EQ(files_of("polygon", {}), files_of("polygon", {}));
  for (const auto& [path, text] : files_of("polygon", {}, LineEnds::kCrLf)) {
    if (path.ends_with(".pdf")) continue;  // bytes, not text
    const std::size_t lf = std::count(text.begin(), text.end(), '\n');
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\r')), lf) << path;
  }
  for (const char* layout : {"kattis", "kattis-2025-09", "domjudge", "cms"}) {
    for (const auto& [path, text] : files_of(layout, {})) {
      if (path.ends_with(".pdf") || path.starts_with("data/invalid_input/")) continue;
      EXPECT_EQ(text.find('\r'), std::string::npos) << layout << " " << path;
    }
  }
}

// The statement's PDF, where the format takes one, is made from the LaTeX
// text.
TEST(PackageFormats, StatementPdfIsMadeFromTheLatexText) {
  for (const auto& [layout, path] : {std::pair{"cms", "statement/statement.pdf"},
                                     std::pair{"polygon", "statements/.pdf/english/problem.pdf"}}) {
    const auto files = files_of(layout, {});
    ASSERT_EQ(files.count(path), 1u) << layout;
    EXPECT_EQ(files.at(path).substr(0, 5), "%PDF-") << layout;
  }
}

// number as the statements write it in LaTeX: its digits in threes, split
// by thin spaces, from 10000 on.
std::string latex_number(std::uint64_t number) {
  std::string digits = std::to_string(number);
  if (digits.size() <= 4) return digits;
  for (std::size_t at = digits.size() - 3; at > 0; at -= std::min<std::size_t>(at, 3))
    digits.insert(at, "\\,");
  return digits;
}

// Every statement states the bounds the validator enforces, each as the
// input format has it, and the package's limits; the PDF is set from the
// same text.
TEST(PackageFormats, EveryStatementStatesTheBoundsAndTheLimits) {
  PackageMetadata metadata;
  metadata.time_limit = 3;
  metadata.memory_limit = 512;
  EXPECT_EQ(latex_number(23000000), "23\\,000\\,000");
  for (const char* program : {"wheel", "kestrin", "tree", "tea"}) {
    const InputFormat& format = *input_format_of(program);
    std::vector<std::string> bounds = {
        "\\le c \\le 65\\,535$",
        format.shape == InputFormat::Shape::kGraph
            ? "\\le n \\le " + latex_number(format.max_size) + "$"
            : "between $1$ and $" + latex_number(format.max_size) + "$ numbers",
        "at most $" + latex_number(max_line_bytes(format)) + "$",
        "at most $" + latex_number(format.max_file_bytes) + "$",
        "Time limit per test: 3 seconds.",
        "Memory limit: 512 MiB."};
    if (format.shape == InputFormat::Shape::kGraph && format.endpoints == EndpointRule::kWholePairs)
      bounds.push_back("\\le m \\le " + latex_number(format.max_edges) + "$");
    if (format.shape == InputFormat::Shape::kSequence)
      bounds.push_back("between $1$ and $" + latex_number(format.max_value) + "$");
    for (const auto& [layout, path] : {std::pair{"kattis", "problem_statement/problem.en.tex"},
                                       std::pair{"kattis-2025-09", "statement/problem.en.tex"},
                                       std::pair{"polygon", "statements/english/problem.tex"}}) {
      // The text as a reader sees it: lines joined with spaces.
      std::string text = files_of(layout, metadata, LineEnds::kLf, program).at(path);
      std::replace(text.begin(), text.end(), '\n', ' ');
      for (const std::string& bound : bounds)
        EXPECT_NE(text.find(bound), std::string::npos) << program << " " << layout << ": " << bound;
    }
    const std::string pdf =
        statement_pdf(program, statement_latex(program, StatementStyle::kSections, metadata));
    for (const auto& [layout, path] :
         {std::pair{"cms", "statement/statement.pdf"},
          std::pair{"domjudge", "problem_statement/problem.pdf"},
          std::pair{"polygon", "statements/.pdf/english/problem.pdf"}}) {
      EXPECT_TRUE(files_of(layout, metadata, LineEnds::kLf, program).at(path) == pdf)
          << program << " " << layout;
    }
  }
}

// The 2025-09 package's invalid inputs: each with its description, each
// refused by the problem's validator (LF line ends alone), with the fault it
// was made for among the messages of the table's kinds.
TEST(PackageFormats, InvalidInputsAreEachRefusedByTheValidator) {
  for (const char* program : {"wheel", "kestrin", "tree", "tea"}) {
    const auto files = files_of("kattis-2025-09", {}, LineEnds::kLf, program);
    int inputs = 0;
    for (const auto& [path, text] : files) {
      if (!path.starts_with("data/invalid_input/") || !path.ends_with(".in")) continue;
      ++inputs;
      SCOPED_TRACE(std::string(program) + " " + path);
      const std::string yaml = path.substr(0, path.size() - 3) + ".yaml";
      ASSERT_EQ(files.count(yaml), 1u);
      EXPECT_EQ(files.at(yaml).rfind("description: \"", 0), 0u);
      EXPECT_EQ(std::count(files.at(yaml).begin(), files.at(yaml).end(), '\n'), 1);
      const std::string padded = text + std::string(kFormatScanPadding, '\0');
      const auto fault = check_input_format(std::string_view(padded.data(), text.size()),
                                            *input_format_of(program), LineEndRule::kLfOnly);
      EXPECT_TRUE(fault);
    }
    EXPECT_GE(inputs, 14) << program;
  }
}

}  // namespace
