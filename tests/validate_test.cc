// testsets validate: every file the programs write passes, and each kind of
// fault in a broken file is found at its line and column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/test_set.h"
#include "judge/input_format.h"
#include "tests/file_contents.h"
#include "tests/generated_sets.h"
#include "tests/program_output.h"
#include "tests/program_run.h"
#include "tests/temp_folder.h"
#include "tests/validate_cases.h"
#include "testsets/inputs/problem_formats.h"

namespace {

// The scan gets a view of the text alone; the kFormatScanPadding zero bytes lie behind it in the
// same buffer but outside the view. The program must be one that input_format_of() knows, since
// its result is dereferenced here. An empty result means no fault. By default a file may use
// either kind of line end as long as it keeps to one.
std::optional<FormatFault> check(std::string_view program, const std::string& text,
                                 LineEndRule rule = LineEndRule::kOneKindThroughout) {
  const std::string padded = text + std::string(kFormatScanPadding, '\0');
  return check_input_format(std::string_view(padded.data(), text.size()), *input_format_of(program),
                            rule);
}

TEST(Validate, PassesEveryGeneratedTestInputFile) {
  for (const char* program : kProgramNames) {
    for (int test = 1; test <= kTestCount; ++test) {
      const std::string name = test_file_name(program, "i", test);
      const auto fault = check(program, read_file(generated_set(program) / name));
      // The message operands are evaluated only when the check fails, and then fault holds a value
      // to read.
      EXPECT_FALSE(fault) << name << ":" << fault->line << ":" << fault->column << ": "
                          << fault->what;
    }
  }
}

TEST(Validate, PassesGeneratedFilesWithLfLineEnds) {
  for (const char* program : kProgramNames) {
    std::string text = read_file(generated_set(program) / test_file_name(program, "i", 5));
    std::erase(text, '\r');
    EXPECT_FALSE(check(program, text)) << program;
  }
}

TEST(Validate, PassesTheSmallestFormsOfEachLine) {
  // The edges of what passes: a file of no instances, a vertex count with no edges after it,
  // vertex 400 where n is 400, a tree of one edge and the largest tea value, 999.
  EXPECT_FALSE(check("wheel", crlf({"0"})));
  EXPECT_FALSE(check("wheel", crlf({"2", "1", "400 400 1"})));
  EXPECT_FALSE(check("tree", lf({"1", "2 2 1"})));
  EXPECT_FALSE(check("tea", lf({"2", "999", "1 1 1"})));
}

TEST(Validate, FindsEachFaultAtItsLineAndColumn) {
  for (const BrokenFile& broken : broken_files()) {
    const auto fault = check(broken.program, broken.text);
    // Ends the test when a case is wrongly accepted, as the checks below read through fault.
    ASSERT_TRUE(fault) << broken.program << " " << testing::PrintToString(broken.text);
    EXPECT_EQ(fault->line, broken.line) << fault->what;
    EXPECT_EQ(fault->column, broken.column) << fault->what;
    EXPECT_NE(fault->what.find(broken.what), std::string::npos)
        << "message: " << fault->what << "\nexpected a part: " << broken.what;
  }
}

// The rule of the judges' validators: LF alone, any CR a fault, and every
// other fault where testsets validate finds it.
TEST(Validate, UnderLfLineEndsOnlyFindsEachFaultAtItsPlace) {
  for (const BrokenFile& broken : broken_files()) {
    const auto fault = check(broken.program, lf_only_text(broken), LineEndRule::kLfOnly);
    const FaultPlace place = lf_only_place(broken);
    ASSERT_TRUE(fault) << broken.program << " " << testing::PrintToString(broken.text);
    EXPECT_EQ(fault->line, place.line) << fault->what;
    EXPECT_EQ(fault->column, place.column) << fault->what;
    EXPECT_NE(fault->what.find(place.what), std::string::npos)
        << "message: " << fault->what << "\nexpected a part: " << place.what;
  }
  EXPECT_FALSE(check("tree", lf({"1", "2 2 1"}), LineEndRule::kLfOnly));
  const auto fault = check("tree", crlf({"1", "2 2 1"}), LineEndRule::kLfOnly);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->column, 2u);
}

TEST(ValidateCommand, ReportsTheFirstFaultOfEachFileAndExitsOne) {
  TempFolder folder;
  write_file(folder / "good.in", crlf({"1", "3 1 2 2 3"}));
  // Two faults, vertex 9 and a line beyond the one instance; the expected output holds the first
  // alone.
  write_file(folder / "bad.in", crlf({"1", "3 1 2 2 9", "3"}));
  const ProgramRun valid =
      run_command({PROGRAM_TESTSETS, "validate", "tree", "good.in"}, folder.path());
  EXPECT_EQ(valid.exit_status, 0);
  EXPECT_EQ(valid.standard_output, "");
  // A bad file does not stop the run: missing.in after it is still tried. Its message goes to
  // standard error, while faults go to standard output.
  const ProgramRun run = run_command(
      {PROGRAM_TESTSETS, "validate", "tree", "good.in", "bad.in", "missing.in"}, folder.path());
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_output, "bad.in:2:9: vertex 9 outside 1 ... 3\n");
  EXPECT_EQ(run.standard_error, "missing.in: cannot be read: No such file or directory\n");
}

// Read from a pipe, a file whose size is not known ahead: every byte in its
// place however the reading grows.
TEST(ValidateCommand, ReadsAPipeAsTheFile) {
  TempFolder folder;
  const std::filesystem::path largest = generated_set("wheel") / test_file_name("wheel", "i", 70);
  ASSERT_GT(std::filesystem::file_size(largest), std::size_t{9} << 20);  // more than two blocks
  std::string damaged = read_file(largest);
  // A fault three bytes from the end is placed correctly only if everything read before it was
  // joined without loss.
  damaged[damaged.size() - 3] = 'x';
  write_file(folder / "damaged.in", damaged);
  const std::string tool = PROGRAM_TESTSETS;
  // The undamaged file must pass before the damaged one is tried. A pipeline's status is that of
  // its last command, here the tool, and the closing test turns the wanted status 1 into the
  // shell's 0.
  const std::string passed = "cat " + largest.string() + " | " + tool +
                             " validate wheel /dev/stdin && " +  //
                             "cat damaged.in | " + tool + " validate wheel /dev/stdin; [ $? = 1 ]";
  const ProgramRun run = run_command({"sh", "-c", passed}, folder.path());
  EXPECT_EQ(run.exit_status, 0) << run.standard_output << run.standard_error;
  const ProgramRun direct = run_command({tool, "validate", "wheel", "damaged.in"}, folder.path());
  // The two reports may differ only in the name shown, so the file's name is cut off the direct
  // one and /dev/stdin put in its place.
  EXPECT_EQ(run.standard_output,
            "/dev/stdin" + direct.standard_output.substr(std::string("damaged.in").size()));
}

TEST(ValidateCommand, RefusesAnUnknownProgram) {
  TempFolder folder;
  const ProgramRun run = run_command({PROGRAM_TESTSETS, "validate", "forest", "x"}, folder.path());
  // A wrong command line ends with 2, apart from the 1 that faulty files give.
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_NE(run.standard_error.find("unknown program 'forest'"), std::string::npos)
      << run.standard_error;
}

}  // namespace
