// The statement's PDF: the LaTeX read into styled blocks, lines broken by the
// fonts' widths, pages filled to the margin, a file whose cross-reference
// table points at its objects, and the four problems' PDFs locked by SHA-256
// (their bytes depend on no machine).
#include "testsets/statement/statement_pdf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/file_contents.h"
#include "tests/support/sha256.h"
#include "testsets/package/judge_package.h"
#include "testsets/programs/judge_files.h"
#include "testsets/programs/problem_metadata.h"
#include "testsets/statement/font_metrics.h"
#include "testsets/statement/line_breaking.h"
#include "testsets/statement/page_layout.h"
#include "testsets/statement/pdf_writer.h"
#include "testsets/statement/statement_text.h"

namespace {

constexpr const char* kPrograms[] = {"wheel", "kestrin", "tree", "tea"};

// The program's PDF as a package of the default limits holds it.
std::string default_pdf(std::string_view program) {
  return statement_pdf(program, statement_latex(program, StatementStyle::kSections, {}));
}

// A run as the tests read it: its font's letter (R, B, I, M or S), '_' for a
// subscript, '+' for a kern, then its text in brackets, the symbol font's
// codes as their characters and a no-break space as '~'.
std::string shown(const Run& run) {
  std::string text = std::string(1, "RBIMS"[static_cast<int>(run.font)]);
  if (run.script == Script::kSubscript) text += '_';
  if (run.kern != 0) text += '+';
  text += '[';
  for (const char c : run.text) {
    if (run.font == Font::kSymbol) {
      text += c == kSymbolLessEqual      ? "\u2264"
              : c == kSymbolGreaterEqual ? "\u2265"
              : c == kSymbolEllipsis     ? "\u2026"
              : c == kSymbolMinus        ? "\u2212"
                                         : "?";
    } else {
      text += c == kNoBreakSpace ? '~' : c;
    }
  }
  return text + ']';
}

std::string shown(const std::vector<Block>& blocks) {
  std::string text;
  for (const Block& block : blocks) {
    text += std::vector<const char*>{
        "title:", "heading:", "paragraph:", "code:"}[static_cast<int>(block.kind)];
    for (const Run& run : block.runs) text += " " + shown(run);
    text += "\n";
  }
  return text;
}

TEST(ReadStatement, ReadsTheCommandsIntoStyledBlocks) {
  EXPECT_EQ(shown(read_statement("\\problemname{A & B}\nSum $d_1 \\le 2(k - 1)$ and\n"
                                 "\\texttt{YES}.\n\n\\section*{Input}\nNumbers.\n")),
            "title: B[A & B]\n"
            "paragraph: R[Sum ] I[d] R_[1] R[~] S[\u2264] R[ 2(] I[k] R+[~] S[\u2212] R[~1) and ] "
            "M[YES] R[.]\n"
            "heading: B[Input]\n"
            "paragraph: R[Numbers.]\n");
  // A thin space, the italic correction after a subscript letter, a tie,
  // and bytes no font has.
  EXPECT_EQ(shown(read_statement("$1\\,2$, $d_k$ a~b \xC3\xA9\n")),
            "paragraph: R[1] R+[2, ] I[d] I_[k] R+[ a~b ??]\n");
}

TEST(ReadStatement, SetsTheSampleUnderItsHeadingsLineForLine) {
  EXPECT_EQ(shown(sample_blocks("2\n1 2\n\n", "YES\n")),
            "heading: B[Sample input]\ncode: M[2] M[1 2] M[]\n"
            "heading: B[Sample output]\ncode: M[YES]\n");
}

// The line's text, pieces joined.
std::string text_of(const SetLine& line) {
  std::string text;
  for (const Piece& piece : line.pieces) text += piece.text;
  return text;
}

double end_of(const SetLine& line, double size) {
  const Piece& last = line.pieces.back();
  return last.x + text_width(last.font, script_size(last.script, size), last.text);
}

TEST(BreakText, BreaksAtTheLastSpaceThatFits) {
  // At 10 points each 'a' or 'b' is 5.56 wide and a space 2.78.
  const struct {
    const char* text;
    double width;
    const char* lines;  // joined by '|'
  } cases[] = {
      {"aaa bbb aaa", 40, "aaa bbb|aaa"},
      {"aaa bbb aaa", 100, "aaa bbb aaa"},
      {"aaa  bbb", 100, "aaa bbb"},
      {"aaa\xA0"
       "bbb aaa",
       30,
       "aaa\xA0"
       "bbb|aaa"},  // a word wider than the line stands alone
      {"aaaaaaaaaa b", 20, "aaaaaaaaaa|b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string lines;
    for (const SetLine& line :
         break_text({{Font::kRegular, Script::kBase, c.text, 0}}, 10, c.width))
      lines += (lines.empty() ? "" : "|") + text_of(line);
    EXPECT_EQ(lines, c.lines);
  }
}

// Every line of each statement's paragraphs within the measure, and none
// broken early: the first word of the next line would not have fit.
TEST(BreakText, FillsEachLineOfTheStatementsWithinTheMeasure) {
  constexpr double kSize = 11;
  constexpr double kWidth = kPageWidth - 2 * kMargin;
  for (const char* program : kPrograms) {
    for (const Block& block : read_statement(judge_text(program, "statement.tex"))) {
      const std::vector<SetLine> lines = break_text(block.runs, kSize, kWidth);
      for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(std::string(program) + ": " + text_of(lines[i]));
        EXPECT_LE(end_of(lines[i], kSize), kWidth);
        if (i + 1 == lines.size()) continue;
        // The next line's first word: its pieces up to the first space.
        double word = 0;
        for (const Piece& piece : lines[i + 1].pieces) {
          const std::size_t space =
              piece.font == Font::kSymbol ? piece.text.npos : piece.text.find(' ');
          word = piece.x + text_width(piece.font, script_size(piece.script, kSize),
                                      piece.text.substr(0, space));
          if (space != piece.text.npos) break;
        }
        EXPECT_GT(end_of(lines[i], kSize) + text_width(Font::kRegular, kSize, " ") + word, kWidth);
      }
    }
  }
}

TEST(BreakText, PlacesSubscriptsAndKernsAfterWhatStandsBefore) {
  const std::vector<SetLine> lines = break_text({{Font::kOblique, Script::kBase, "d", 0},
                                                 {Font::kRegular, Script::kSubscript, "1", 0},
                                                 {Font::kRegular, Script::kBase, "2", 0.5}},
                                                10, 100);
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].pieces.size(), 3u);
  EXPECT_DOUBLE_EQ(lines[0].pieces[1].x, 5.56);
  EXPECT_DOUBLE_EQ(lines[0].pieces[2].x, 5.56 + 0.7 * 5.56 + 5);
}

TEST(BreakCode, CutsALongLineAtTheMarginWithAnArrowLeadingEachContinuation) {
  // At 10 points a character is 6 wide: 80 fit in the 481.89 of the page.
  constexpr double kWidth = kPageWidth - 2 * kMargin;
  const struct {
    std::size_t length;
    std::vector<std::size_t> parts;  // characters on each line
  } cases[] = {{0, {0}}, {80, {80}}, {81, {80, 1}}, {200, {80, 78, 42}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    std::string line;
    for (std::size_t i = 0; i < c.length; ++i) line += static_cast<char>('0' + i % 10);
    const std::vector<SetLine> lines = break_code(line, 10, kWidth);
    ASSERT_EQ(lines.size(), c.parts.size());
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const SetLine& set = lines[i];
      if (i > 0) {
        ASSERT_EQ(set.pieces.size(), 2u);
        EXPECT_EQ(set.pieces[0].font, Font::kSymbol);
        EXPECT_EQ(set.pieces[0].text, std::string(1, kSymbolArrowRight));
      }
      const std::string part = set.pieces.empty() ? "" : set.pieces.back().text;
      EXPECT_EQ(part.size(), c.parts[i]);
      if (!set.pieces.empty()) {
        EXPECT_LE(end_of(set, 10), kWidth);
      }
      joined += part;
    }
    EXPECT_EQ(joined, line);
  }
}

// Paragraphs of one line each, count of them, then a heading and one more.
std::vector<Block> many_paragraphs(int count) {
  std::vector<Block> blocks;
  for (int i = 0; i < count; ++i) {
    blocks.push_back(
        {BlockKind::kParagraph, {{Font::kRegular, Script::kBase, "Line " + std::to_string(i), 0}}});
  }
  blocks.push_back({BlockKind::kHeading, {{Font::kBold, Script::kBase, "Heading", 0}}});
  blocks.push_back({BlockKind::kParagraph, {{Font::kRegular, Script::kBase, "After", 0}}});
  return blocks;
}

TEST(LayOutPages, FillsEachPageWithinItsMarginsAndKeepsAHeadingWithTheLineAfter) {
  for (int count = 30; count <= 60; ++count) {
    SCOPED_TRACE(count);
    const std::vector<Page> pages = lay_out_pages(many_paragraphs(count));
    int seen = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      ASSERT_FALSE(pages[p].lines.empty());
      for (const PlacedLine& line : pages[p].lines) {
        // The ink within the margins: the fonts' glyphs reach 0.21 of the
        // size below the baseline and, letters and brackets, 0.75 above.
        EXPECT_GE(line.baseline - 0.21 * line.size, kMargin);
        EXPECT_LE(line.baseline + 0.75 * line.size, kPageHeight - kMargin);
        EXPECT_EQ(line.x, kMargin);
        if (seen < count) {
          EXPECT_EQ(text_of(line.line), "Line " + std::to_string(seen));
        }
        ++seen;
      }
      // Full: the page's last line is within a line and its space of the bottom margin.
      const PlacedLine& last = pages[p].lines.back();
      if (p + 1 < pages.size()) {
        EXPECT_LT(last.baseline - 0.25 * last.size - kMargin, 17 + 12 + 14 + 6);
        EXPECT_NE(text_of(last.line), "Heading");
      }
    }
    EXPECT_EQ(seen, count + 2);
    // 34 one-line paragraphs, the heading and its line fill the first page.
    EXPECT_EQ(pages.size(), count <= 34 ? 1u : 2u);
  }
}

TEST(PdfWriter, WritesNumbersAndStringsAsPdfSource) {
  EXPECT_EQ(pdf_number(1), "1");
  EXPECT_EQ(pdf_number(595.276), "595.28");
  EXPECT_EQ(pdf_number(0.5), "0.5");
  EXPECT_EQ(pdf_number(-1.25), "-1.25");
  EXPECT_EQ(pdf_number(-0.001), "0");
  EXPECT_EQ(pdf_string("a(b)c\\"), "(a\\(b\\)c\\\\)");
  EXPECT_EQ(pdf_string("\xA3\n"), "(\\243\\012)");
}

std::size_t number_after(const std::string& pdf, const std::string& key, std::size_t from = 0) {
  const std::size_t at = pdf.find(key, from);
  return at == std::string::npos ? 0 : std::stoul(pdf.substr(at + key.size()));
}

// An independent reading of the file's frame: startxref points at the
// table, each entry (20 bytes) at its object, and each stream's /Length is
// the bytes between stream and endstream.
void expect_sound_frame(const std::string& pdf) {
  ASSERT_EQ(pdf.substr(0, 9), "%PDF-1.4\n");
  ASSERT_TRUE(pdf.ends_with("%%EOF\n"));
  const std::size_t table = number_after(pdf, "startxref\n", pdf.rfind("trailer"));
  ASSERT_EQ(pdf.substr(table, 7), "xref\n0 ");
  const std::size_t objects = number_after(pdf, "xref\n0 ");
  EXPECT_EQ(number_after(pdf, "/Size ", table), objects);
  const std::size_t entries = pdf.find('\n', table + 5) + 1;
  EXPECT_EQ(pdf.substr(entries, 20), "0000000000 65535 f \n");
  for (std::size_t n = 1; n < objects; ++n) {
    const std::string entry = pdf.substr(entries + 20 * n, 20);
    ASSERT_EQ(entry.substr(10), " 00000 n \n") << n;
    const std::size_t offset = std::stoul(entry.substr(0, 10));
    EXPECT_EQ(pdf.substr(offset, std::to_string(n).size() + 7), std::to_string(n) + " 0 obj\n");
  }
  for (std::size_t at = pdf.find("/Length "); at != std::string::npos;
       at = pdf.find("/Length ", at + 1)) {
    const std::size_t length = number_after(pdf, "/Length ", at);
    const std::size_t data = pdf.find(">>\nstream\n", at) + 10;
    EXPECT_EQ(pdf.substr(data + length, 11), "\nendstream\n");
  }
}

TEST(StatementPdf, HasASoundFrameOnOnePageAndOnMany) {
  for (const char* program : kPrograms) {
    SCOPED_TRACE(program);
    const std::string pdf = default_pdf(program);
    expect_sound_frame(pdf);
    EXPECT_NE(pdf.find("/Count 1 "), std::string::npos);
    EXPECT_NE(pdf.find("/Title (" + problem_title(program) + ")"), std::string::npos);
  }
  const std::size_t pages = lay_out_pages(many_paragraphs(200)).size();
  ASSERT_GT(pages, 1u);
  const std::string many = blocks_pdf("Many", many_paragraphs(200));
  expect_sound_frame(many);
  EXPECT_NE(many.find("/Count " + std::to_string(pages) + " "), std::string::npos);
}

// The same bytes on every machine and every run: the four PDFs are locked.
TEST(StatementPdf, TheFourProblemsPdfsMatchTheirLockedHashes) {
  const auto hashes = read_hash_list(TEST_DATA_DIR "/statement_pdf_hashes.txt");
  for (const char* program : kPrograms) {
    EXPECT_EQ(sha256_hex(default_pdf(program)), hashes.at(program)) << program;
  }
}

}  // namespace
