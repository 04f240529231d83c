// Each package opened as its judge's importer opens it: the files that judge
// looks for, found where it looks, and the judge's programs in the package
// built and run as the judge runs them on the package's own tests.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/test_set.h"
#include "tests/file_contents.h"
#include "tests/generated_sets.h"
#include "tests/program_run.h"
#include "tests/temp_folder.h"
#include "tests/tool_run.h"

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
      EXPECT_EQ(tests, kTestCount) << program;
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

}  // namespace
