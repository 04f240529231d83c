// testsets summary: its figures against the generated files, counted here
// another way, and its image parsed as XML.
#include <expat.h>
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/test_set.h"
#include "tests/support/file_contents.h"
#include "tests/support/generated_sets.h"
#include "tests/support/program_output.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace {

// One run of summary for the whole suite: CSV on standard output, the image
// in the folder.
class SummaryRun : public ::testing::Test {
 protected:
  // googletest calls this once, before the suite's first test. The folder has to exist before the
  // run, which works in it and leaves sets.svg there. The tests share both results, so none may
  // change them or add files to the folder.
  static void SetUpTestSuite() {
    folder_ = new TempFolder;
    run_ = new ProgramRun(run_command(
        {PROGRAM_TESTSETS, "summary", "--format", "csv", "--svg", "sets.svg"}, folder_->path()));
  }
  static void TearDownTestSuite() {
    delete run_;
    delete folder_;
  }
  // Static, because googletest builds a new fixture object for each test and ordinary members
  // would not last from one to the next.
  static inline TempFolder* folder_ = nullptr;
  static inline ProgramRun* run_ = nullptr;
};

// Splits at every comma and knows nothing of quoting. An empty field in the middle is kept, so
// "tree,total,,4" gives four fields with "" third, but an empty field after a last comma is
// dropped.
std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  for (std::string field; std::getline(stream, field, ',');) fields.push_back(field);
  return fields;
}

// The figures of a test counted from its files: instance lines, their sizes
// (a graph line's first number, a sequence line's count of numbers) and the
// answer lines.
std::vector<std::string> expected_row(const std::string& program, int test) {
  const auto& set = generated_set(program);
  const std::string input = read_file(set / test_file_name(program, "i", test));
  const std::string answers = read_file(set / test_file_name(program, "o", test));
  const std::vector<std::string> lines = split_lines(input);
  // -1 stands for no instance seen yet. A file with no instance lines would keep it in both
  // figures.
  long smallest = -1, largest = -1;
  for (std::size_t k = 1; k < lines.size(); ++k) {
    std::stringstream numbers(lines[k]);
    long first = 0, count = 0;
    // For "3 1 2 2 3" this ends with first = 3 and count = 5: a graph of 3 vertices, or for tea a
    // sequence of 5 numbers.
    for (long value; numbers >> value; ++count) {
      if (count == 0) first = value;
    }
    const long n = program == "tea" ? count : first;
    // The minimum needs the test for a negative start, since min(-1, n) would stay at -1. The
    // maximum rises from -1 by itself.
    smallest = smallest < 0 ? n : std::min(smallest, n);
    largest = std::max(largest, n);
  }
  long yes = 0, no = 0;
  // The conditional picks the counter itself, not a copy of its value. Whatever is not exactly
  // "YES" counts as no, so the lines must come without their line ends.
  for (const std::string& answer : split_lines(answers)) (answer == "YES" ? yes : no) += 1;
  // The order is that of the CSV header, and the sizes are those of the whole texts, line ends
  // included. The instance count is the text of the file's first line, so an empty file would have
  // no row here.
  return {program,
          "test",
          std::to_string(test),
          lines[0],
          std::to_string(input.size()),
          std::to_string(answers.size()),
          std::to_string(smallest),
          std::to_string(largest),
          std::to_string(yes),
          std::to_string(no)};
}

TEST_F(SummaryRun, FiguresAgreeWithTheFilesOfEveryTest) {
  ASSERT_EQ(run_->exit_status, 0) << run_->standard_error;
  std::stringstream output(run_->standard_output);
  std::string line;
  std::getline(output, line);
  EXPECT_EQ(line,
            "program,row,test,instances,input_bytes,answer_bytes,smallest_n,largest_n,yes,no");
  // Sums the yes column of the printed rows. Each sum is held against the program's total row, and
  // three of them against fixed counts, which also catch a change that moves the summary and the
  // generated files alike.
  std::map<std::string, long> yes_total;
  int rows = 0;
  for (const char* program : kProgramNames) {
    for (int test = 1; test <= kTestCount; ++test, ++rows) {
      ASSERT_TRUE(std::getline(output, line));
      EXPECT_EQ(fields_of(line), expected_row(program, test));
      yes_total[program] += std::stol(fields_of(line)[8]);
    }
    // The total row follows the program's last test and leaves the test field empty. Its size is
    // asserted before fields are taken by index.
    ASSERT_TRUE(std::getline(output, line));
    const std::vector<std::string> total = fields_of(line);
    ASSERT_EQ(total.size(), 10u);
    EXPECT_EQ(total[1], "total");
    EXPECT_EQ(total[2], "");
    EXPECT_EQ(std::stol(total[8]), yes_total[program]) << program;
  }
  EXPECT_FALSE(std::getline(output, line)) << "after the four sets: " << line;
  // Known counts of the sets.
  EXPECT_EQ(yes_total["kestrin"], 1288);
  EXPECT_EQ(yes_total["tree"], 2816);
  EXPECT_EQ(yes_total["tea"], 12546);
}

// What the parser saw of the image: the charts, and the bars in each.
struct ImageParts {
  std::vector<std::string> charts;
  std::map<std::string, int> bars;
  std::map<std::string, int> ranges;
  bool in_title = false;
  std::vector<std::string> titles;
};

// Expat passes names and values alternately, ended by a null pointer, hence the step of two. A
// missing attribute gives "", the same as an empty one.
std::string attribute(const XML_Char** attributes, const char* name) {
  for (int k = 0; attributes[k] != nullptr; k += 2) {
    if (std::string(attributes[k]) == name) return attributes[k + 1];
  }
  return "";
}

// A chart begins at its g element, and what follows belongs to the last chart begun. Its closing
// tag is not tracked, so a bar drawn after the last chart would still count for that chart.
void XMLCALL start_element(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto& parts = *static_cast<ImageParts*>(data);
  const std::string element = name, css_class = attribute(attributes, "class");
  if (element == "g" && css_class == "chart") parts.charts.push_back(attribute(attributes, "id"));
  // Marks ahead of the first chart are passed over; back() below needs a chart to be there.
  if (parts.charts.empty()) return;
  if (element == "rect" && css_class == "yes-share") ++parts.bars[parts.charts.back()];
  if (element == "line" && css_class == "n-range") ++parts.ranges[parts.charts.back()];
  if (element == "text" && css_class == "title") {
    parts.in_title = true;
    parts.titles.emplace_back();
  }
}

// The end of any element closes the title, so text after a child element inside a title would not
// be collected.
void XMLCALL end_element(void* data, const XML_Char*) {
  static_cast<ImageParts*>(data)->in_title = false;
}

// Expat may deliver one text in several pieces, without a terminating null, so each piece is
// appended by its length to the title opened last.
void XMLCALL character_data(void* data, const XML_Char* text, int length) {
  auto& parts = *static_cast<ImageParts*>(data);
  if (parts.in_title) parts.titles.back().append(text, static_cast<std::size_t>(length));
}

// The packages already on disk give the figures of the sets made afresh; a
// file missing from one is named.
TEST_F(SummaryRun, ReadsThePackagesOfAFolderAsTheSetsMadeAfresh) {
  ASSERT_EQ(run_->exit_status, 0);
  TempFolder folder;
  for (const char* program : kProgramNames) {
    // Links give the folder one entry per program, as --dir expects, without copying the sets.
    std::filesystem::create_directory_symlink(generated_set(program), folder / program);
  }
  const ProgramRun read =
      run_command({PROGRAM_TESTSETS, "summary", "--format", "csv", "--dir", folder.path().string()},
                  folder.path());
  EXPECT_EQ(read.exit_status, 0) << read.standard_error;
  EXPECT_TRUE(read.standard_output == run_->standard_output);
  const ProgramRun polygon = run_command(
      {PROGRAM_TESTSETS, "summary", "tree", "--dir", ".", "--layout", "polygon"}, folder.path());
  EXPECT_EQ(polygon.exit_status, 1);
  EXPECT_EQ(polygon.standard_error,
            "testsets: ./tree/tests/02: cannot be read: No such file or directory\n");
}

TEST_F(SummaryRun, ImageIsWellFormedWithOneBarAndOneRangePerTest) {
  ASSERT_EQ(run_->exit_status, 0) << run_->standard_error;
  const std::string svg = read_file(*folder_ / "sets.svg");
  ImageParts parts;
  XML_Parser parser = XML_ParserCreate(nullptr);
  XML_SetUserData(parser, &parts);
  XML_SetElementHandler(parser, start_element, end_element);
  XML_SetCharacterDataHandler(parser, character_data);
  // The final 1 says that this is the whole document, so an element left open is an error too.
  const bool parsed =
      XML_Parse(parser, svg.data(), static_cast<int>(svg.size()), 1) == XML_STATUS_OK;
  // Expected rather than asserted, so that a failure still reaches the freeing of the parser. The
  // error is read before that, while the parser exists.
  EXPECT_TRUE(parsed) << XML_ErrorString(XML_GetErrorCode(parser)) << " at line "
                      << XML_GetCurrentLineNumber(parser);
  XML_ParserFree(parser);
  EXPECT_EQ(parts.charts,
            (std::vector<std::string>{"chart-wheel", "chart-kestrin", "chart-tree", "chart-tea"}));
  for (const std::string& chart : parts.charts) {
    // A chart without bars reads as 0 here, since the map adds the missing entry.
    EXPECT_EQ(parts.bars[chart], kTestCount) << chart;
    EXPECT_EQ(parts.ranges[chart], kTestCount + 1) << chart << ": one per test and the legend's";
  }
  ASSERT_EQ(parts.titles.size(), 4u);
  EXPECT_EQ(parts.titles[2], "tree: share of YES and range of n per test");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_->path()), {}), 1)
      << "nothing but the image";
}

TEST(SummaryCommand, NamesTheProgramsAskedForInJson) {
  TempFolder folder;
  // Named twice, a program is summarised once.
  const ProgramRun run =
      run_command({PROGRAM_TESTSETS, "summary", "tree", "tree", "--format", "json"}, folder.path());
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(run.standard_output.rfind("{\"programs\": [\n  {\"program\": \"tree\",", 0), 0u)
      << run.standard_output;
  EXPECT_NE(run.standard_output.find("\"total\": {\"instances\": 6250,"), std::string::npos);
  // The first "program": "tree" starts at offset 18, so a search from 20 can find only a second
  // one.
  EXPECT_EQ(run.standard_output.find("\"program\": \"tree\"", 20), std::string::npos);
  EXPECT_EQ(run.standard_output.find("wheel"), std::string::npos);
}

// Bad usage ends with status 2, a failed write with 1. The failed image also keeps the figures off
// standard output.
TEST(SummaryCommand, RefusesBadUsageAndAnImageItCannotWrite) {
  TempFolder folder;
  const ProgramRun unknown = run_command({PROGRAM_TESTSETS, "summary", "forest"}, folder.path());
  EXPECT_EQ(unknown.exit_status, 2);
  EXPECT_NE(unknown.standard_error.find("unknown program 'forest'"), std::string::npos);
  const ProgramRun format =
      run_command({PROGRAM_TESTSETS, "summary", "--format", "xml"}, folder.path());
  EXPECT_EQ(format.exit_status, 2);
  const ProgramRun image =
      run_command({PROGRAM_TESTSETS, "summary", "tree", "--svg", "no/such.svg"}, folder.path());
  EXPECT_EQ(image.exit_status, 1);
  EXPECT_EQ(image.standard_output, "");
  EXPECT_EQ(image.standard_error,
            "testsets: no/such.svg: cannot be written: No such file or directory\n");
}

// Hand-made files: their figures counted by hand here, the answers those
// of the tree rule (a path and a star are trees; two edges twice over four
// vertices are not).
TEST(SummaryCommand, GivesTheFiguresOfHandMadeFiles) {
  TempFolder folder;
  write_file(folder / "mine.in", "3\r\n3 1 2 2 3\r\n4 1 2 1 3 1 4\r\n4 1 2 3 4 1 2\r\n");
  write_file(folder / "one.in", "1\r\n2 1 2\r\n");
  const ProgramRun csv = run_command(
      {PROGRAM_TESTSETS, "summary", "tree", "mine.in", "one.in", "--format", "csv"}, folder.path());
  ASSERT_EQ(csv.exit_status, 0) << csv.standard_error;
  // For mine.in the lines take 3 + 11 + 15 + 15 = 44 bytes, and the answers YES, YES, NO take 5 +
  // 5 + 4 = 14 with CR LF. The total row adds the counts and bytes but takes the smallest and
  // largest n over both files, 2 and 4.
  EXPECT_EQ(csv.standard_output,
            "program,row,file,instances,input_bytes,answer_bytes,smallest_n,largest_n,yes,no\n"
            "tree,file,mine.in,3,44,14,3,4,2,1\n"
            "tree,file,one.in,1,10,5,2,2,1,0\n"
            "tree,total,,4,54,19,2,4,3,1\n");
  const ProgramRun text =
      run_command({PROGRAM_TESTSETS, "summary", "tree", "one.in"}, folder.path());
  EXPECT_EQ(text.exit_status, 0);
  EXPECT_NE(text.standard_output.find("one.in          1           10            5          2"),
            std::string::npos)
      << text.standard_output;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2)
      << "nothing written beside the files";
  // One unreadable file withholds the figures of the readable one as well.
  const ProgramRun missing =
      run_command({PROGRAM_TESTSETS, "summary", "tree", "mine.in", "none.in"}, folder.path());
  EXPECT_EQ(missing.exit_status, 1);
  EXPECT_EQ(missing.standard_output, "");
  EXPECT_EQ(missing.standard_error,
            "testsets: none.in: cannot be read: No such file or directory\n");
}

}  // namespace
