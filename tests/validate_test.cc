// testsets validate: every file the programs write passes, and each kind of
// fault in a broken file is found at its line and column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/generated_sets.h"
#include "tests/test_support.h"
#include "testsets/inputs/input_format.h"
#include "testsets/inputs/problem_formats.h"

namespace {

// Lines joined with CR LF, the last one ended too.
std::string crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string lf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::optional<FormatFault> check(std::string_view program, const std::string& text) {
  const std::string padded = text + std::string(kFormatScanPadding, '\0');
  return check_input_format(std::string_view(padded.data(), text.size()),
                            *input_format_of(program));
}

TEST(Validate, PassesEveryGeneratedTestInputFile) {
  for (const char* program : kProgramNames) {
    for (int test = 1; test <= 72; ++test) {
      const std::string name = test_file_name(program, "i", test);
      const auto fault = check(program, read_file(generated_set(program) / name));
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
  EXPECT_FALSE(check("wheel", crlf({"0"})));
  EXPECT_FALSE(check("wheel", crlf({"2", "1", "400 400 1"})));
  EXPECT_FALSE(check("tree", lf({"1", "2 2 1"})));
  EXPECT_FALSE(check("tea", lf({"2", "999", "1 1 1"})));
}

struct BrokenFile {
  const char* program;
  std::string text;
  std::uint64_t line;
  std::uint64_t column;
  const char* what;  // a part of the message
};

TEST(Validate, FindsEachFaultAtItsLineAndColumn) {
  const std::string thousand_ones = [] {
    std::string line = "1";
    for (int k = 2; k <= 1001; ++k) line += " 1";
    return line;
  }();
  const BrokenFile cases[] = {
      // The count line.
      {"wheel", "", 1, 1, "empty file"},
      {"wheel", crlf({"x", "5"}), 1, 1, "expected instance count, found 'x'"},
      {"wheel", crlf({"+1", "5"}), 1, 1, "expected instance count, found '+'"},
      {"wheel", crlf({"01", "5"}), 1, 1, "leading zero in instance count 01"},
      {"wheel", crlf({"65536"}), 1, 1, "instance count 65536 outside 0 ... 65535"},
      {"wheel", crlf({"1 ", "5"}), 1, 2,
       "expected a line end after the instance count, found a space"},
      // Sizes and vertex numbers.
      {"wheel", crlf({"1", "0"}), 2, 1, "vertex count 0 outside 1 ... 400"},
      {"wheel", crlf({"1", "401"}), 2, 1, "vertex count 401 outside 1 ... 400"},
      {"kestrin", crlf({"1", "401 1 2"}), 2, 1, "vertex count 401 outside 1 ... 400"},
      {"tree", crlf({"1", "1001"}), 2, 1, "vertex count 1001 outside 1 ... 1000"},
      {"tree", crlf({"1", "3 1 2 2 4"}), 2, 9, "vertex 4 outside 1 ... 3"},
      {"wheel", crlf({"1", "3 1 0"}), 2, 5, "vertex 0 outside 1 ... 3"},
      {"kestrin", crlf({"1", "5 1 02"}), 2, 5, "leading zero in vertex 02"},
      {"kestrin", crlf({"1", "5 1 123456789"}), 2, 5, "vertex 123456789 outside 1 ... 5"},
      // What the first number calls for.
      {"wheel", crlf({"1", "5 1 2 3"}), 2, 8, "odd count of endpoints (3)"},
      {"tree", crlf({"2", "3 1 2 2 3", "3 1 2"}), 3, 6,
       "2 endpoints where n = 3 calls for 2(n - 1) = 4"},
      {"tree", crlf({"1", "3 1 2 2 3 1 3"}), 2, 11, "more endpoints than the 2(n - 1) = 4"},
      {"tea", crlf({"1", "1 0 2"}), 2, 3, "value 0 outside 1 ... 999"},
      {"tea", crlf({"1", "1 1000"}), 2, 3, "value 1000 outside 1 ... 999"},
      {"tea", crlf({"1", thousand_ones}), 2, 2001, "more than 1000 values on the line"},
      // Stray bytes and separators.
      {"wheel", crlf({"1", "5  1 2"}), 2, 3, "expected a number after the space, found a space"},
      {"wheel", crlf({"1", "5\t1 2"}), 2, 2,
       "expected a space or a line end after a number, found a tab"},
      {"wheel", crlf({"1", " 5 1 2"}), 2, 1, "expected vertex count, found a space"},
      {"kestrin", crlf({"1", "5 1 2 "}), 2, 6, "space at the end of the line"},
      {"tea", crlf({"1", "1 2a 1"}), 2, 4, "found 'a'"},
      {"tea", crlf({"1", "1 1\x1a"}), 2, 4, "found byte 0x1A"},
      {"tea", crlf({"1", std::string("1 1\0", 4)}), 2, 4, "found byte 0x00"},
      // Line ends.
      {"wheel", "1\r\n5 1 2\r", 2, 6, "CR without LF"},
      {"wheel", "2\r\n5 1 2\r3 1 2\r\n", 2, 6, "CR without LF"},
      {"wheel", "2\r\n5 1 2\n5\r\n", 2, 6, "LF line end in a file whose lines end in CR LF"},
      {"tea", "2\n1 1\r\n1 1\n", 2, 4, "CR LF line end in a file whose lines end in LF"},
      {"tea", "1\r\n1 1", 2, 4, "no line end at the end of the file"},
      {"wheel", "1", 1, 2, "no line end at the end of the file"},
      // The count against the lines.
      {"tree", crlf({"3", "1", "1"}), 4, 1,
       "the file ends after 2 instances; the count line gives 3"},
      {"tree", crlf({"1", "1", "1"}), 3, 1, "a line after the 1 instances the count line gives"},
      {"tree", crlf({"1", "1", ""}), 3, 1, "a line after the 1 instances"},
      {"tea", crlf({"2", "1 1", "", "1 1"}), 3, 1, "empty line where instance 2 belongs"},
  };
  for (const BrokenFile& broken : cases) {
    const auto fault = check(broken.program, broken.text);
    ASSERT_TRUE(fault) << broken.program << " " << testing::PrintToString(broken.text);
    EXPECT_EQ(fault->line, broken.line) << fault->what;
    EXPECT_EQ(fault->column, broken.column) << fault->what;
    EXPECT_NE(fault->what.find(broken.what), std::string::npos)
        << "message: " << fault->what << "\nexpected a part: " << broken.what;
  }
}

TEST(ValidateCommand, ReportsTheFirstFaultOfEachFileAndExitsOne) {
  TempFolder folder;
  write_file(folder / "good.in", crlf({"1", "3 1 2 2 3"}));
  write_file(folder / "bad.in", crlf({"1", "3 1 2 2 9", "3"}));
  const ProgramRun valid =
      run_command({PROGRAM_TESTSETS, "validate", "tree", "good.in"}, folder.path());
  EXPECT_EQ(valid.exit_status, 0);
  EXPECT_EQ(valid.standard_output, "");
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
  damaged[damaged.size() - 3] = 'x';
  write_file(folder / "damaged.in", damaged);
  const std::string tool = PROGRAM_TESTSETS;
  const std::string passed = "cat " + largest.string() + " | " + tool +
                             " validate wheel /dev/stdin && " +  //
                             "cat damaged.in | " + tool + " validate wheel /dev/stdin; [ $? = 1 ]";
  const ProgramRun run = run_command({"sh", "-c", passed}, folder.path());
  EXPECT_EQ(run.exit_status, 0) << run.standard_output << run.standard_error;
  const ProgramRun direct = run_command({tool, "validate", "wheel", "damaged.in"}, folder.path());
  EXPECT_EQ(run.standard_output,
            "/dev/stdin" + direct.standard_output.substr(std::string("damaged.in").size()));
}

TEST(ValidateCommand, RefusesAnUnknownProgram) {
  TempFolder folder;
  const ProgramRun run = run_command({PROGRAM_TESTSETS, "validate", "forest", "x"}, folder.path());
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_NE(run.standard_error.find("unknown program 'forest'"), std::string::npos)
      << run.standard_error;
}

}  // namespace
