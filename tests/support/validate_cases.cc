/*
 * Builds the table of faulty inputs with the line and column, both counted from 1, at which each
 * must be refused. Most texts come from crlf, some are written out to mix or cut line ends, and
 * the oversized ones are generated together with their places. lf_only_text and lf_only_place then
 * turn a case into its form for LF-only validators, and the two must be used as a pair.
 */
#include "tests/support/validate_cases.h"

// An empty string in lines gives a bare line end, as the empty-line cases need; an empty list
// gives an empty text.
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

namespace {

// The piece brings its own leading space: "2" + repeated(" 1 2", 2) is "2 1 2 1 2".
std::string repeated(std::string_view piece, int times) {
  std::string text;
  for (int k = 0; k < times; ++k) text += piece;
  return text;
}

// A file of the program's longest valid line, as many times as takes it past
// bound bytes: at fault at the first byte past the bound.
BrokenFile past_the_file_bound(const char* program, const std::string& line, std::size_t bound) {
  // One line more than fits whole, so the instance lines alone pass the bound. For tea a line is
  // 1999 bytes and its LF, so 5000000 / 2000 + 1 = 2501 lines make 5002000 bytes.
  const std::size_t count = bound / (line.size() + 1) + 1;
  std::string text = lf({std::to_string(count)});
  for (std::size_t k = 0; k < count; ++k) text += line + "\n";
  std::uint64_t line_number = 1;
  std::size_t line_start = 0;
  for (std::size_t at = text.find('\n'); at < bound; at = text.find('\n', at + 1)) {
    ++line_number;
    line_start = at + 1;
  }
  // bound, as an offset from 0, is the first byte too many; the 1 added makes it a column. For tea
  // that is 5000000 - 4998005 + 1 = 1996.
  return {program, text, line_number, bound - line_start + 1, "the file goes on past"};
}

}  // namespace

const std::vector<BrokenFile>& broken_files() {
  // Holds 1001 ones, despite its name: the first and 1000 added. Each takes two columns with its
  // space, so the last, the one too many, stands at column 1 + 2 * 1000 = 2001.
  const std::string thousand_ones = [] {
    std::string line = "1";
    for (int k = 2; k <= 1001; ++k) line += " 1";
    return line;
  }();
  // Built at the first call and kept, so the returned reference stays valid. Columns in the long
  // lines are worked out from the text: after "2", each " 1 2" takes 4 bytes and the first vertex
  // is at column 3, so edge 56001 starts at 3 + 4 * 56000 = 224003. The case with a zero byte
  // gives its length, 4, since the string would otherwise end before that byte.
  static const std::vector<BrokenFile> cases = {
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
      // The most edges on a line, and the largest file.
      {"wheel", crlf({"1", "2" + repeated(" 1 2", 56001)}), 2, 3 + 4 * 56000,
       "more than 56000 edges on the line"},
      {"kestrin", crlf({"1", "2" + repeated(" 2 1", 48001)}), 2, 3 + 4 * 48000,
       "more than 48000 edges on the line"},
      past_the_file_bound("wheel", "400" + repeated(" 1 1", 56000), 23000000),
      past_the_file_bound("kestrin", "400" + repeated(" 1 2", 48000), 20000000),
      past_the_file_bound("tree", "1000" + repeated(" 1 2", 999), 2000000),
      past_the_file_bound("tea", "1" + repeated(" 1", 999), 5000000),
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
      {"wheel",
       "2\r\n5 1 2\n5\r\n",
       2,
       6,
       "LF line end in a file whose lines end in CR LF",
       {1, 2, "CR LF line end where every line must end in LF alone"}},
      {"tea",
       "2\n1 1\r\n1 1\n",
       2,
       4,
       "CR LF line end in a file whose lines end in LF",
       {2, 4, "CR LF line end where every line must end in LF alone"}},
      {"tea",
       "1\r\n1 1",
       2,
       4,
       "no line end at the end of the file",
       {1, 2, "CR LF line end where every line must end in LF alone"}},
      {"wheel", "1", 1, 2, "no line end at the end of the file"},
      // The count against the lines.
      {"tree", crlf({"3", "1", "1"}), 4, 1,
       "the file ends after 2 instances; the count line gives 3"},
      {"tree", crlf({"1", "1", "1"}), 3, 1, "a line after the 1 instance the count line gives"},
      {"tree", crlf({"1", "1", ""}), 3, 1, "a line after the 1 instance the count"},
      {"tea", crlf({"2", "1 1", "", "1 1"}), 3, 1, "empty line where instance 2 belongs"},
  };
  return cases;
}

std::string lf_only_text(const BrokenFile& broken) {
  if (broken.lf_only.line != 0) return broken.text;
  std::string text;
  for (std::size_t k = 0; k < broken.text.size(); ++k) {
    // Drops a CR only where an LF follows, so a lone CR stays as the fault it is. The LF moves
    // into the dropped CR's column, so the case's line and column still hold: in "5 1 2 3" the
    // fault at column 8 is the line end either way.
    if (broken.text.compare(k, 2, "\r\n") != 0) text += broken.text[k];
  }
  return text;
}

FaultPlace lf_only_place(const BrokenFile& broken) {
  // Tests the same field as lf_only_text, so that text and place belong together.
  if (broken.lf_only.line != 0) return broken.lf_only;
  return {broken.line, broken.column, broken.what};
}
