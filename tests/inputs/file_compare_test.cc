// The first difference of two files, at its line and column, with the text
// around it on both sides wherever in a line it is.
#include "testsets/inputs/file_compare.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/file_contents.h"
#include "tests/support/generated_sets.h"
#include "tests/support/temp_folder.h"

namespace {

// The offset of the byte at line and column (both from 1) of text.
std::size_t offset_of(const std::string& text, std::size_t line, std::size_t column) {
  std::size_t start = 0;
  for (std::size_t k = 1; k < line; ++k) start = text.find('\n', start) + 1;
  return start + column - 1;
}

struct Case {
  const char* what;
  std::string text;
  std::size_t line, column;
};

TEST(CompareFiles, ShowsTheTextAroundADifferenceAtAnyColumn) {
  const std::string wheel = read_file(generated_set("wheel") / "wheel.i72");
  std::string long_line = "1\r\n";
  // The numbers run from 0 to 96 and start again, so nearby stretches differ and text shown from
  // slightly the wrong place would not match.
  for (int k = 0; long_line.size() < 300000; ++k) long_line += std::to_string(k % 97) + " ";
  long_line += "\r\n";
  const Case cases[] = {
      {"wheel.i72, far into a line of hundreds of kilobytes", wheel, 43, 197080},
      {"a made line, past the first 4096 bytes", long_line, 2, 250001},
      {"a made line, near its start", long_line, 2, 30},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t at = offset_of(c.text, c.line, c.column);
    // at + 1 - c.column is where the line starts; its newline must come after the chosen byte, or
    // the column would lie on a later line.
    ASSERT_GT(c.text.find('\n', at + 1 - c.column), at) << "the line is shorter";
    std::string damaged = c.text;
    // The replacement always differs from the byte it replaces, even where that is already '#',
    // and the length stays the same, so this is the only difference.
    damaged[at] = damaged[at] == '#' ? '@' : '#';
    write_file(folder / "expected", c.text);
    write_file(folder / "found", damaged);
    const FileDifference difference =
        compare_files((folder / "expected").string(), LineEnds::kCrLf, (folder / "found").string());
    EXPECT_EQ(difference.kind, FileDifference::Kind::kDiffers);
    EXPECT_EQ(difference.line, c.line);
    EXPECT_EQ(difference.column, c.column);
    // Both sides show the same stretch, the damaged byte in it.
    const std::size_t before = std::min<std::size_t>(c.column - 1, 24);
    // Up to 24 bytes before the damaged one, fewer near the line's start, then that byte and the
    // 19 after it. The damaged byte is therefore at index before of the stretch.
    const std::string around = c.text.substr(at - before, before + 20);
    std::string damaged_around = around;
    damaged_around[before] = damaged[at];
    EXPECT_NE(difference.expected_text.find(around), std::string::npos) << difference.expected_text;
    EXPECT_NE(difference.found_text.find(damaged_around), std::string::npos)
        << difference.found_text;
    EXPECT_EQ(difference.found_text.size(), difference.expected_text.size());
  }
}

TEST(CompareFiles, ShowsAShorterLineToItsEnd) {
  TempFolder folder;
  const std::string line(5000, '7');
  write_file(folder / "expected", line + "8 9\n");
  write_file(folder / "found", line + "\n");
  const FileDifference difference =
      compare_files((folder / "expected").string(), LineEnds::kCrLf, (folder / "found").string());
  // The 5000 sevens agree; at column 5001 one side has '8' and the other its line end.
  EXPECT_EQ(difference.column, 5001u);
  // Of the sevens the last 24 are shown, and "..." stands for the 4976 cut. The text stops at the
  // line's end, without the newline.
  EXPECT_EQ(difference.expected_text, "..." + std::string(24, '7') + "8 9");
  EXPECT_EQ(difference.found_text, "..." + std::string(24, '7'));
}

}  // namespace
