// Each package opened as its judge's importer opens it: the files that judge
// looks for, found where it looks, and the judge's programs in the package
// built and run as the judge runs them on the package's own tests.
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/test_set.h"
#include "tests/support/file_contents.h"
#include "tests/support/generated_sets.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tool_run.h"

namespace fs = std::filesystem;

namespace {

// The entries of the archive at path, by name.
std::map<std::string, std::string> zip_entries(const fs::path& path) {
  std::map<std::string, std::string> entries;
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  EXPECT_NE(archive, nullptr) << path;
  if (archive == nullptr) return entries;
  for (zip_int64_t k = 0; k < zip_get_num_entries(archive, 0); ++k) {
    zip_stat_t stat;
    EXPECT_EQ(zip_stat_index(archive, static_cast<zip_uint64_t>(k), 0, &stat), 0);
    std::string bytes(stat.size, '\0');
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(k), 0);
    if (file == nullptr) continue;
    EXPECT_EQ(zip_fread(file, bytes.data(), bytes.size()), static_cast<zip_int64_t>(bytes.size()));
    zip_fclose(file);
    entries[stat.name] = bytes;
  }
  zip_close(archive);
  return entries;
}

// The statement DOMjudge's problem import takes from a zip: the first of
// problem.pdf, .html and .txt, in problem_statement/ or at the root (its
// older releases look at the root first, its newer ones in the folder
// first; a zip with the statement in one place alone reads the same in
// both). Empty when it finds none.
std::string domjudge_statement(const std::map<std::string, std::string>& entries) {
  for (const char* folder : {"problem_statement/", ""}) {
    for (const char* type : {"pdf", "html", "txt"}) {
      const std::string name = std::string(folder) + "problem." + type;
      if (entries.count(name)) return name;
    }
  }
  return "";
}

TEST(DomjudgeImport, FindsTheStatementPdfBesideTheLatex) {
  TempFolder out;
  ASSERT_EQ(run_tool("generate tree tea --layout domjudge --out " + out.path().string()).status, 0);
  ASSERT_EQ(run_tool("generate tree tea --layout cms --out " + out.path().string()).status, 0);
  for (const char* program : {"tree", "tea"}) {
    const auto entries = zip_entries(out / (std::string(program) + ".zip"));
    EXPECT_EQ(domjudge_statement(entries), "problem_statement/problem.pdf") << program;
    EXPECT_EQ(entries.count("problem.pdf") + entries.count("problem_statement/problem.html") +
                  entries.count("problem_statement/problem.txt"),
              0u)
        << program << ": one statement, in one place";
    EXPECT_EQ(entries.count("problem_statement/problem.en.tex"), 1u) << program;
    // The same PDF as the other packages have.
    EXPECT_TRUE(entries.at("problem_statement/problem.pdf") ==
                read_file(out / program / "statement" / "statement.pdf"))
        << program;
  }
}

// The package's own validator, compiled as a judge compiles it; false when
// it does not build.
bool build_validator(const fs::path& source, const fs::path& program) {
  const ProgramRun build = run_command(
      {"g++", "-std=c++17", "-O2", "-o", program.string(), source.string()}, source.parent_path());
  EXPECT_EQ(build.exit_status, 0) << build.standard_error;
  return build.exit_status == 0;
}

ProgramRun run_with_input(const fs::path& program, const fs::path& input) {
  return run_command({"sh", "-c", "exec \"$0\" < \"$1\"", program.string(), input.string()},
                     input.parent_path());
}

std::string with_other_line_ends(const std::string& text, bool crlf) {
  std::string changed;
  for (const char c : text) {
    if (c == '\r') continue;
    if (c == '\n' && !crlf) changed += '\r';
    changed += c;
  }
  return changed;
}

// Polygon runs a validator in testlib's convention, 0 for a valid input and
// any other status, with its words on standard error, for one that is not;
// the package's validator takes every test in the package's line ends and
// refuses the other kind.
TEST(PolygonImport, ValidatorPassesEveryTestOfThePackageInItsLineEnds) {
  for (const bool crlf : {false, true}) {
    SCOPED_TRACE(crlf ? "crlf" : "lf");
    TempFolder out;
    const ToolRun made = run_tool("generate --layout polygon --out " + out.path().string() +
                                  (crlf ? " --eol crlf" : ""));
    ASSERT_EQ(made.status, 0) << made.err;
    for (const char* program : kProgramNames) {
      const fs::path package = out / program;
      const fs::path validator = out / (std::string(program) + "-validator");
      ASSERT_TRUE(build_validator(package / "files" / "validator.cpp", validator));
      int tests = 0;
      for (const auto& entry : fs::directory_iterator(package / "tests")) {
        if (entry.path().extension() == ".a") continue;
        const ProgramRun run = run_with_input(validator, entry.path());
        EXPECT_EQ(run.exit_status, 0) << entry.path() << ": " << run.standard_error;
        EXPECT_EQ(run.standard_error, "") << entry.path();
        ++tests;
      }
      EXPECT_EQ(tests, kTestCount + 1) << program << ": the sample and the set's";
      const fs::path other = out / "other-line-ends";
      write_file(other, with_other_line_ends(read_file(package / "tests" / "01"), crlf));
      const ProgramRun refused = run_with_input(validator, other);
      EXPECT_NE(refused.exit_status, 0) << program;
      EXPECT_EQ(refused.standard_error.rfind("1:", 0), 0u)
          << program << ": " << refused.standard_error;
      EXPECT_NE(refused.standard_error.find(crlf ? "must end in CR LF" : "must end in LF alone"),
                std::string::npos)
          << refused.standard_error;
    }
  }
}

// The value of a top-level key of a flat YAML file, as CMS's loader reads
// task.yaml, its quotes taken off; empty when the key is not there.
std::string yaml_value(const std::string& yaml, const std::string& key) {
  const std::size_t at = yaml.find("\n" + key + ": ");
  if (at == std::string::npos) return "";
  const std::size_t from = at + key.size() + 3;
  std::string value = yaml.substr(from, yaml.find('\n', from) - from);
  if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
  return value;
}

// CMS's Italian loader: n_input testcases input/inputN.txt and
// output/outputN.txt from 0, the public ones by number, the statement in
// statement/statement.pdf, no grader in sol/ (which would make it compile
// solutions with one).
TEST(CmsImport, SampleIsThePublicFirstTestcaseAndTheSolutionsAreInSol) {
  TempFolder out;
  ASSERT_EQ(run_tool("generate tea --layout cms --out " + out.path().string()).status, 0);
  const fs::path task = out / "tea";
  const std::string yaml = "\n" + read_file(task / "task.yaml");
  const int n_input = std::stoi(yaml_value(yaml, "n_input"));
  EXPECT_EQ(n_input, kTestCount + 1);
  for (int k = 0; k < n_input; ++k) {
    EXPECT_TRUE(fs::is_regular_file(task / "input" / ("input" + std::to_string(k) + ".txt"))) << k;
    EXPECT_TRUE(fs::is_regular_file(task / "output" / ("output" + std::to_string(k) + ".txt")))
        << k;
  }
  EXPECT_EQ(yaml_value(yaml, "public_testcases"), "0");
  EXPECT_EQ(read_file(task / "input" / "input0.txt"),
            read_file(fs::path(JUDGE_SOURCE_DIR) / "tea" / "sample.in"));
  EXPECT_EQ(read_file(task / "output" / "output0.txt"),
            read_file(fs::path(JUDGE_SOURCE_DIR) / "tea" / "sample.ans"));
  // Test 1 follows the sample.
  EXPECT_EQ(read_file(task / "input" / "input1.txt").substr(0, 3), "50\n");
  EXPECT_TRUE(fs::is_regular_file(task / "statement" / "statement.pdf"));
  EXPECT_TRUE(fs::is_regular_file(task / "sol" / "accepted.cpp"));
  int wrong = 0, graders = 0;
  for (const auto& entry : fs::directory_iterator(task / "sol")) {
    const std::string name = entry.path().filename().string();
    wrong += name.starts_with("wrong_");
    graders += name.starts_with("grader");
  }
  EXPECT_GE(wrong, 2);
  EXPECT_EQ(graders, 0);
  // The checker's source, which CMS takes once built as check/checker.
  EXPECT_TRUE(fs::is_regular_file(task / "check" / "checker.cpp"));
  EXPECT_FALSE(fs::exists(task / "check" / "checker"));
}

// Polygon's problem.xml lists the testset's tests, the sample among them
// flagged, as Polygon's own packages do; the sample is tests/01, the
// statement's example the same file.
TEST(PolygonImport, ProblemXmlListsTheTestsWithTheSampleFlagged) {
  TempFolder out;
  ASSERT_EQ(run_tool("generate tree --layout polygon --out " + out.path().string()).status, 0);
  const fs::path package = out / "tree";
  const std::string xml = read_file(package / "problem.xml");
  const std::size_t count_at = xml.find("<test-count>") + 12;
  const int count = std::stoi(xml.substr(count_at));
  EXPECT_EQ(count, kTestCount + 1);
  std::vector<bool> samples;
  for (std::size_t at = xml.find("<test "); at != std::string::npos;
       at = xml.find("<test ", at + 1))
    samples.push_back(xml.substr(at, xml.find("/>", at) - at).find("sample=\"true\"") !=
                      std::string::npos);
  ASSERT_EQ(samples.size(), static_cast<std::size_t>(count));
  EXPECT_TRUE(samples[0]);
  EXPECT_EQ(std::count(samples.begin(), samples.end(), true), 1);
  EXPECT_LT(xml.find("<input-path-pattern>"), xml.find("<tests>"));
  EXPECT_LT(xml.find("</tests>"), xml.find("</testset>"));
  for (int k = 1; k <= count; ++k) {
    char name[8];
    std::snprintf(name, sizeof name, "%02d", k);
    EXPECT_TRUE(fs::is_regular_file(package / "tests" / name)) << name;
    EXPECT_TRUE(fs::is_regular_file(package / "tests" / (std::string(name) + ".a"))) << name;
  }
  EXPECT_EQ(read_file(package / "tests" / "01"),
            read_file(package / "statements" / "english" / "example.01"));
  EXPECT_EQ(read_file(package / "tests" / "01.a"),
            read_file(package / "statements" / "english" / "example.01.a"));
}

}  // namespace
