// The problems' judge programs as a judge runs them, each built alone from its
// one source: the input validator passes every generated test input file
// with LF line ends and refuses each broken file of the validate table at its
// line and column (exit 42 and 43); the accepted solution answers every test
// as the reference solver does; each wrong solution fails at least one test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "common/test_set.h"
#include "tests/support/file_contents.h"
#include "tests/support/generated_sets.h"
#include "tests/support/program_output.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"
#include "tests/support/validate_cases.h"

namespace {

std::filesystem::path judge_program(std::string_view program, std::string_view name) {
  return std::filesystem::path(JUDGE_DIR) / program / name;
}

// The built wrong solutions of the program, by name.
std::vector<std::string> wrong_solutions(std::string_view program) {
  std::vector<std::string> names;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(JUDGE_DIR) / program)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("wrong_") && entry.is_regular_file()) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Runs the judge program with the file on standard input, its CRs taken out
// when lf is true: the file as a package of LF line ends holds it.
ProgramRun run_on(const std::filesystem::path& program, const std::filesystem::path& input,
                  bool lf) {
  const char* script = lf ? "tr -d '\\r' < \"$1\" | \"$0\"" : "exec \"$0\" < \"$1\"";
  return run_command({"sh", "-c", script, program.string(), input.string()},
                     std::filesystem::temp_directory_path());
}

std::string without_cr(std::string text) {
  std::erase(text, '\r');
  return text;
}

std::filesystem::path test_input(std::string_view program, int test) {
  return generated_set(program) / test_file_name(program, "i", test);
}

std::string reference_answers(std::string_view program, int test) {
  return without_cr(read_file(generated_set(program) / test_file_name(program, "o", test)));
}

TEST(JudgeValidator, PassesEveryGeneratedTestInputFileWithLfLineEnds) {
  for (const char* program : kProgramNames) {
    for (int test = 1; test <= kTestCount; ++test) {
      const ProgramRun run =
          run_on(judge_program(program, "validator"), test_input(program, test), true);
      EXPECT_EQ(run.exit_status, 42) << program << " test " << test << ": " << run.standard_error;
      EXPECT_EQ(run.standard_error, "") << program << " test " << test;
    }
  }
}

TEST(JudgeValidator, RefusesCrLfLineEnds) {
  for (const char* program : kProgramNames) {
    const ProgramRun run =
        run_on(judge_program(program, "validator"), test_input(program, 1), false);
    EXPECT_EQ(run.exit_status, 43) << program;
    const std::string first_line = read_file(test_input(program, 1)).substr(0, 8);
    const std::string prefix = "1:" + std::to_string(first_line.find('\r') + 1) + ": ";
    EXPECT_EQ(run.standard_error.substr(0, prefix.size()), prefix)
        << program << ": " << run.standard_error;
  }
}

TEST(JudgeValidator, RefusesEachBrokenFileAtItsLineAndColumn) {
  TempFolder folder;
  for (const BrokenFile& broken : broken_files()) {
    write_file(folder / "broken.in", lf_only_text(broken));
    const ProgramRun run =
        run_on(judge_program(broken.program, "validator"), folder / "broken.in", false);
    const FaultPlace place = lf_only_place(broken);
    const std::string prefix =
        std::to_string(place.line) + ":" + std::to_string(place.column) + ": ";
    EXPECT_EQ(run.exit_status, 43) << broken.program << " " << testing::PrintToString(broken.text);
    EXPECT_EQ(run.standard_error.substr(0, prefix.size()), prefix)
        << testing::PrintToString(broken.text) << ": " << run.standard_error;
    EXPECT_NE(run.standard_error.find(place.what), std::string::npos)
        << "message: " << run.standard_error << "expected a part: " << place.what;
    EXPECT_EQ(std::count(run.standard_error.begin(), run.standard_error.end(), '\n'), 1);
  }
}

TEST(JudgeAccepted, AnswersEveryGeneratedTestAsTheReferenceSolver) {
  for (const char* program : kProgramNames) {
    for (int test = 1; test <= kTestCount; ++test) {
      const ProgramRun run =
          run_on(judge_program(program, "accepted"), test_input(program, test), true);
      EXPECT_EQ(run.exit_status, 0) << program << " test " << test;
      EXPECT_TRUE(run.standard_output == reference_answers(program, test))
          << program << " test " << test;
    }
  }
}

TEST(JudgeWrong, EachWrongSolutionFailsAtLeastOneTest) {
  for (const char* program : kProgramNames) {
    const std::vector<std::string> wrong = wrong_solutions(program);
    EXPECT_GE(wrong.size(), 2u) << program;
    for (const std::string& name : wrong) {
      int failed = 0;
      for (int test = 1; test <= kTestCount && failed == 0; ++test) {
        const ProgramRun run =
            run_on(judge_program(program, name), test_input(program, test), true);
        if (run.exit_status != 0 || run.standard_output != reference_answers(program, test))
          failed = test;
      }
      EXPECT_NE(failed, 0) << program << "/" << name << " passes every test";
    }
  }
}

// The checker for CMS, as CMS's worker runs it: 1.0 on standard output for
// the reference answers in any letter case and spacing, 0.0 for an answer
// wrong, missing or extra.
TEST(JudgeCmsChecker, ScoresOutputsTokenByToken) {
  TempFolder folder;
  const std::filesystem::path input = test_input("tree", 2);
  const std::string answers = reference_answers("tree", 2);
  write_file(folder / "correct", answers);
  std::string lowered = answers;
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string wrong = answers;
  const std::size_t first_yes = answers.find("YES");
  ASSERT_NE(first_yes, std::string::npos);
  wrong.replace(first_yes, 3, "NO");
  const struct {
    std::string output;
    const char* score;
  } outputs[] = {{answers, "1.0\n"},
                 {lowered, "1.0\n"},
                 {"  " + answers.substr(0, answers.size() - 1) + "\r\n\n", "1.0\n"},
                 {wrong, "0.0\n"},
                 {answers.substr(0, answers.rfind('\n', answers.size() - 2) + 1), "0.0\n"},
                 {answers + "YES\n", "0.0\n"}};
  for (const auto& [output, score] : outputs) {
    write_file(folder / "found", output);
    const ProgramRun run = run_command({judge_program("cms", "checker").string(), input.string(),
                                        (folder / "correct").string(), (folder / "found").string()},
                                       folder.path());
    EXPECT_EQ(run.exit_status, 0) << testing::PrintToString(output);
    EXPECT_EQ(run.standard_output, score) << testing::PrintToString(output);
    EXPECT_EQ(run.standard_error,
              std::string(score) == "1.0\n" ? "translate:success\n" : "translate:wrong\n");
  }
}

// The samples in judge/ are what make_sample writes from the random source.
TEST(JudgeSample, IsWhatTheProgramsGeneratorsAndSolverMake) {
  for (const char* program : kProgramNames) {
    TempFolder folder;
    const ProgramRun run = run_command({MAKE_SAMPLE, program}, folder.path());
    ASSERT_EQ(run.exit_status, 0) << run.standard_error;
    const std::filesystem::path kept = std::filesystem::path(JUDGE_SOURCE_DIR) / program;
    EXPECT_EQ(read_file(folder / "sample.in"), read_file(kept / "sample.in")) << program;
    EXPECT_EQ(read_file(folder / "sample.ans"), read_file(kept / "sample.ans")) << program;
    const ProgramRun valid = run_on(judge_program(program, "validator"), kept / "sample.in", false);
    EXPECT_EQ(valid.exit_status, 42) << program << ": " << valid.standard_error;
  }
}

}  // namespace
