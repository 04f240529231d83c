// testsets validate: every file the programs write passes, and each kind of
// fault in a broken file is found at its line and column.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/test_set.h"
#include "judge/input_format.h"
#include "kestrin/plan.h"
#include "tests/support/file_contents.h"
#include "tests/support/generated_sets.h"
#include "tests/support/program_output.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"
#include "tests/support/validate_cases.h"
#include "testsets/programs/registry.h"
#include "tree/plan.h"
#include "wheel/plan.h"

namespace {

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

// The most edges a random graph line of n vertices can have: n * e, with
// e = round((r * n) * factor) for a drawn r below 1. Its largest is r's
// limit 1, which the draws reach for every n where it counts: any r above
// (e - 1/2) / (n * factor) gives it.
std::int64_t most_random_edges(std::int32_t n, Extended factor) {
  const Extended one = extended_from_bits({0x3FFF, 0x8000000000000000});
  return static_cast<std::int64_t>(n) * round_half_even((one * n) * factor);
}

// The bounds the statements give and the validators enforce hold every
// instance the plans can make, not only those they drew: the edges are
// the plans' own largest, and the largest file the plans' instance counts
// allow, at the longest line, fits the file bound in either line ends.
TEST(InputBounds, AreThePlansOwnLargest) {
  std::int64_t wheel_edges = 0, kestrin_edges = 0;
  for (std::int32_t n = 1; n <= wheel::kMaxVertices; ++n) {
    wheel_edges = std::max(
        {wheel_edges, std::int64_t{2} * (n - 1), most_random_edges(n, wheel::kEdgeFactor)});
    std::int64_t two_sided = 0;
    for (std::int32_t s = 1; s < n; ++s) two_sided = std::max<std::int64_t>(two_sided, s * (n - s));
    kestrin_edges =
        std::max({kestrin_edges, two_sided, most_random_edges(n, kestrin::kEdgeFactor)});
  }
  EXPECT_EQ(wheel_edges, 56000);
  EXPECT_EQ(input_format_of("wheel")->max_edges, wheel_edges);
  EXPECT_EQ(input_format_of("kestrin")->max_edges, kestrin_edges);
  EXPECT_EQ(input_format_of("tree")->max_edges, tree::kMaxVertices - 1u);
  for (const ProblemProfile* program : all_programs()) {
    SCOPED_TRACE(program->name);
    const InputFormat& format = *input_format_of(program->name);
    std::uint64_t most_instances = 0;
    for (std::uint16_t test = 1; test <= kTestCount; ++test)
      most_instances = std::max<std::uint64_t>(most_instances, program->instance_count(test));
    const std::uint64_t largest_file =
        std::to_string(most_instances).size() + 2 + most_instances * (max_line_bytes(format) + 2);
    EXPECT_LE(largest_file, format.max_file_bytes);
  }
  EXPECT_EQ(max_line_bytes(*input_format_of("wheel")), 448003u);
  EXPECT_EQ(max_line_bytes(*input_format_of("tea")), 3999u);
}

// The largest a line and a file may be, and a byte more.
TEST(Validate, PassesTheLargestFormsAndRefusesAByteMore) {
  std::string edges;
  for (int k = 0; k < 56000; ++k) edges += " 1 2";
  EXPECT_FALSE(check("wheel", crlf({"1", "2" + edges})));
  // A file of 5,000,000 bytes: 2499 lines of 1000 values and one of 997.
  std::string values;
  for (int k = 0; k < 996; ++k) values += " 1";
  std::string file = lf({"2500"});
  for (int k = 0; k < 2499; ++k) file += "1" + values + " 1 1 1\n";
  ASSERT_EQ(file.size() + 3 + values.size(), 5000000u);
  EXPECT_FALSE(check("tea", file + lf({"10" + values})));
  const auto fault = check("tea", file + lf({"100" + values}));
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->line, 2501u);
  EXPECT_EQ(fault->column, 1996u);
  EXPECT_EQ(fault->what, "the file goes on past 5000000 bytes, the most a test file may have");
  // A fault before the bound is the file's first.
  const auto earlier = check("tea", "2500\n0" + file.substr(6) + lf({"100" + values}));
  ASSERT_TRUE(earlier);
  EXPECT_EQ(earlier->line, 2u);
}

TEST(Validate, FindsEachFaultAtItsLineAndColumn) {
  for (const BrokenFile& broken : broken_files()) {
    const auto fault = check(broken.program, broken.text);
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
  write_file(folder / "bad.in", crlf({"1", "3 1 2 2 9", "3"}));
  const ProgramRun valid =
      run_command({PROGRAM_TESTSETS, "validate", "tree", "good.in"}, folder.path());
  EXPECT_EQ(valid.exit_status, 0);
  EXPECT_EQ(valid.standard_output, "");
  const ProgramRun run = run_command(
      {PROGRAM_TESTSETS, "validate", "tree", "good.in", "bad.in", "missing.in"}, folder.path());
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_output, "bad.in:2:9: vertex 9 outside 1 ... 3\n");
  EXPECT_EQ(run.standard_error,
            "testsets: missing.in: cannot be read: No such file or directory\n");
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
