// The tests a package holds after the 72: the setter's own, checked,
// answered and added in every layout, then verified, judged and archived;
// and the small-tests group, the same bytes every run, which fails the
// plausible wrong solutions the 72 let through.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "judge/input_format.h"
#include "tests/support/file_contents.h"
#include "tests/support/program_run.h"
#include "tests/support/sha256.h"
#include "tests/support/solutions.h"
#include "tests/support/temp_folder.h"
#include "testsets/programs/registry.h"
#include "testsets/sets/small_tests.h"

namespace fs = std::filesystem;

namespace {

ProgramRun tool(std::vector<std::string> words, const fs::path& folder) {
  words.insert(words.begin(), PROGRAM_TESTSETS);
  return run_command(words, folder);
}

// Where each layout puts test 73's two files, and whether its package is
// a folder (which run --dir reads) besides its archive.
struct LayoutCase {
  const char* layout;
  const char* input;
  const char* answer;
  bool folder;
};

constexpr LayoutCase kLayouts[] = {
    {"plain", "tree/tree.i73", "tree/tree.o73", true},
    {"kattis", "tree/data/secret/73.in", "tree/data/secret/73.ans", true},
    {"kattis-2025-09", "tree/data/secret/73.in", "tree/data/secret/73.ans", true},
    {"polygon", "tree/tests/74", "tree/tests/74.a", true},
    {"cms", "tree/input/input73.txt", "tree/output/output73.txt", true},
    {"domjudge", "", "", false},
    {"hackerrank", "", "", false},
};

// The setter's two tests: one with LF line ends, one with CR LF, the
// second named so that only number order puts it after the first.
void write_setter_tests(const fs::path& folder) {
  fs::create_directories(folder);
  write_file(folder / "2.in", "2\n1\n3 1 2 2 3\n");
  write_file(folder / "10.in", "1\r\n3 1 2 1 2\r\n");
  write_file(folder / "notes.txt", "not a test\n");
}

TEST(SetterTests, AreAddedVerifiedJudgedAndArchivedInEveryLayout) {
  std::string skip_reason;
  const std::string right = reference_solution("tree", &skip_reason);
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(c.layout);
    TempFolder folder;
    write_setter_tests(folder / "pkg" / "tree-tests");
    const std::vector<std::string> package = {"--layout", c.layout, "--jobs", "4"};
    auto with = [&](std::vector<std::string> words) {
      words.insert(words.end(), package.begin(), package.end());
      return words;
    };
    const ProgramRun made = tool(with({"generate", "tree", "--out", "pkg"}), folder.path());
    ASSERT_EQ(made.exit_status, 0) << made.standard_error;
    if (c.folder) {
      // Each in the package's line ends (LF but for plain), answered by the solver.
      const bool crlf = std::string(c.layout) == "plain";
      EXPECT_EQ(read_file(folder / "pkg" / c.input),
                crlf ? "2\r\n1\r\n3 1 2 2 3\r\n" : "2\n1\n3 1 2 2 3\n");
      EXPECT_EQ(read_file(folder / "pkg" / c.answer), crlf ? "YES\r\nYES\r\n" : "YES\nYES\n");
      const ProgramRun verified = tool(with({"verify", "tree", "--dir", "pkg"}), folder.path());
      EXPECT_EQ(verified.exit_status, 0) << verified.standard_output;
      EXPECT_NE(verified.standard_output.find(" 0 differ, 0 missing"), std::string::npos);
      if (!right.empty()) {
        const ProgramRun judged = tool(with({"run", "tree", right, "--dir", "pkg"}), folder.path());
        EXPECT_EQ(judged.exit_status, 0) << judged.standard_output << judged.standard_error;
        EXPECT_NE(judged.standard_output.find("\ntest 74: AC"), std::string::npos);
        EXPECT_NE(judged.standard_output.find("\nAC 74/74;"), std::string::npos);
      }
    }
    const ProgramRun zipped =
        tool(with({"generate", "tree", "--out", "zipped", "--zip", "--extra-tests",
                   (folder / "pkg" / "tree-tests").string()}),
             folder.path());
    ASSERT_EQ(zipped.exit_status, 0) << zipped.standard_error;
    const ProgramRun checked = tool(
        with({"verify", "tree", "--dir", "zipped", "--zip", "--extra-tests", "pkg/tree-tests"}),
        folder.path());
    EXPECT_EQ(checked.exit_status, 0) << checked.standard_output << checked.standard_error;
    // Without the setter's tests the archive's two are tests no test names.
    const ProgramRun unnamed =
        tool(with({"verify", "tree", "--dir", "zipped", "--zip"}), folder.path());
    EXPECT_EQ(unnamed.exit_status, 1) << unnamed.standard_output;
  }
}

TEST(SetterTests, AFileTheFormatRefusesStopsTheRunAtItsLineAndColumn) {
  TempFolder folder;
  fs::create_directories(folder / "tree-tests");
  write_file(folder / "tree-tests" / "1.in", "1\n2 1 2\n");
  write_file(folder / "tree-tests" / "2.in", "1\n2 1 3\n");
  const ProgramRun run = tool({"generate", "tree", "--layout", "kattis"}, folder.path());
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_error,
            "testsets: ./tree-tests/2.in:2:5: vertex 3 outside 1 ... 2 (not valid for tree)\n");
  EXPECT_FALSE(fs::exists(folder / "tree"));
  const ProgramRun missing =
      tool({"generate", "tree", "--extra-tests", "nowhere", "--out", "out"}, folder.path());
  EXPECT_EQ(missing.exit_status, 1);
  EXPECT_EQ(missing.standard_error.rfind("testsets: nowhere: no folder of tests there: ", 0), 0u)
      << missing.standard_error;
  const ProgramRun two =
      tool({"generate", "tree", "tea", "--extra-tests", "tree-tests"}, folder.path());
  EXPECT_EQ(two.exit_status, 2);
  EXPECT_EQ(two.standard_error.rfind("testsets: --extra-tests: name one program", 0), 0u)
      << two.standard_error;
}

// The group's bytes, locked: the same on every run and every platform.
TEST(SmallTests, AreTheSameBytesEveryRunAndValidForTheirProblem) {
  struct Locked {
    const char* program;
    const char* sha256;
  };
  const Locked locked[] = {
      {"wheel", "75c4af72e06d21bfc7082f97fce4218e358f79c3cce81456a45807e76752d1a9"},
      {"kestrin", "09d7dd3e34b450e431ded513e7c18a097d9c527968195189de5407794b73b2f3"},
      {"tree", "0b961679a7beefe7aa680bf86e57d7bf4b9bed8be1f4a2194f2a89dadfe51dd1"},
      {"tea", "99ada232d5b97eaeca2aab5c927a01674bdf7efac2ad1c65b0c64e5746a6a880"},
  };
  for (const Locked& l : locked) {
    SCOPED_TRACE(l.program);
    const ProblemProfile& program = *program_named(l.program);
    const std::vector<std::string> group = small_tests(program);
    EXPECT_EQ(small_tests(program), group);
    std::string all;
    for (const std::string& test : group) {
      // The check reads a few bytes past the text's end, as a file read whole has them.
      const std::string padded = test + std::string(kFormatScanPadding, '\0');
      const auto fault = check_input_format(std::string_view(padded).substr(0, test.size()),
                                            *input_format_of(l.program));
      EXPECT_FALSE(fault) << fault->line << ":" << fault->column << ": " << fault->what;
      all += test;
    }
    EXPECT_EQ(sha256_hex(all), l.sha256);
  }
}

// Solutions that pass the 72 and are wrong on an instance shape they never
// hold: the small tests fail each, and the accepted solutions pass them.
// Judged from packages, as a setter would, made once.
TEST(SmallTests, FailThePlausibleWrongSolutionsTheSetLetsThrough) {
  TempFolder folder;
  const ProgramRun made = tool({"generate", "wheel", "kestrin", "tree", "tea", "--small-tests",
                                "--layout", "kattis", "--out", "pkg", "--no-sync"},
                               folder.path());
  ASSERT_EQ(made.exit_status, 0) << made.standard_error;
  const auto judge = [&](const char* program, const std::string& solution,
                         std::vector<std::string> more) {
    std::vector<std::string> words = {"run", program,    solution, "--dir",
                                      "pkg", "--layout", "kattis"};
    words.insert(words.end(), more.begin(), more.end());
    return tool(words, folder.path());
  };
  struct Wrong {
    const char* program;
    const char* source;
  };
  const Wrong wrongs[] = {{"tree", "tree_every_vertex_has_edge.cpp"},
                          {"tree", "tree_no_for_one_vertex.cpp"},
                          {"kestrin", "kestrin_ignores_self_loops.cpp"},
                          {"tea", "tea_rejects_stars.cpp"}};
  for (const Wrong& wrong : wrongs) {
    SCOPED_TRACE(wrong.source);
    const std::string source = std::string(PLAUSIBLE_WRONG_DIR) + "/" + wrong.source;
    const ProgramRun legacy = judge(wrong.program, source, {"--tests", "1-72"});
    EXPECT_EQ(legacy.exit_status, 0) << legacy.standard_output << legacy.standard_error;
    const ProgramRun small = judge(wrong.program, source, {});
    EXPECT_EQ(small.exit_status, 1) << small.standard_output;
    EXPECT_NE(small.standard_output.find("/75, WA "), std::string::npos) << small.standard_output;
  }
  std::string skip_reason;
  for (const char* program : {"wheel", "kestrin", "tree", "tea"}) {
    const std::string right = reference_solution(program, &skip_reason);
    if (right.empty()) GTEST_SKIP() << skip_reason;
    const ProgramRun run = judge(program, right, {});
    EXPECT_EQ(run.exit_status, 0) << program << run.standard_output;
    EXPECT_NE(run.standard_output.find("\nAC 75/75;"), std::string::npos) << run.standard_output;
  }
}

// run without --dir takes the group as generate does.
TEST(SmallTests, AreJudgedWithoutAPackageToo) {
  TempFolder folder;
  const std::string wrong = std::string(PLAUSIBLE_WRONG_DIR) + "/tree_no_for_one_vertex.cpp";
  const ProgramRun run =
      tool({"run", "tree", wrong, "--small-tests", "--tests", "1"}, folder.path());
  EXPECT_EQ(run.exit_status, 1) << run.standard_output << run.standard_error;
  EXPECT_NE(run.standard_output.find("\ntest 73: WA "), std::string::npos) << run.standard_output;
  EXPECT_NE(run.standard_output.find("\nAC 3/4, WA 1: test 73;"), std::string::npos)
      << run.standard_output;
}

}  // namespace
