/*
 * Turns a statement and its sample into the bytes of a PDF. statement_pdf gathers the blocks and
 * hands them to blocks_pdf, which lays them out and writes fonts, pages and drawings through one
 * PdfWriter. Numbers are reserved before bodies are written, so an object can refer to one still
 * to come, and each reserved number must be written before finish().
 */
#include "testsets/statement/statement_pdf.h"

#include "testsets/programs/judge_files.h"
#include "testsets/programs/problem_metadata.h"
#include "testsets/statement/font_metrics.h"
#include "testsets/statement/page_layout.h"
#include "testsets/statement/pdf_writer.h"

namespace {

constexpr Font kFonts[] = {Font::kRegular, Font::kBold, Font::kOblique, Font::kMono, Font::kSymbol};

// The font's name in each page's resources: /F1 to /F5, in kFonts' order.
std::string resource_name(Font font) { return "/F" + std::to_string(static_cast<int>(font) + 1); }

std::string font_dictionary(Font font) {
  std::string body =
      "<< /Type /Font /Subtype /Type1 /BaseFont /" + std::string(font_base_name(font));
  // The symbol font keeps its own encoding.
  if (font != Font::kSymbol) body += " /Encoding /WinAnsiEncoding";
  return body + " >>";
}

// The page's drawing: each piece of text where the layout put it.
std::string page_content(const Page& page) {
  std::string content = "BT\n";
  for (const PlacedLine& placed : page.lines) {
    for (const Piece& piece : placed.line.pieces) {
      const double size = script_size(piece.script, placed.size);
      double y = placed.baseline;
      // PDF's y grows upwards, so the drop is subtracted. It is taken from the line's size, not
      // the subscript's: on an 11 point line the subscript is 7.7 points and sits 2.2 lower.
      if (piece.script == Script::kSubscript) y -= kSubscriptDrop * placed.size;
      // Tm sets an absolute position, so no piece depends on how wide the one before it was drawn.
      content += resource_name(piece.font) + " " + pdf_number(size) + " Tf 1 0 0 1 " +
                 pdf_number(placed.x + piece.x) + " " + pdf_number(y) + " Tm " +
                 pdf_string(piece.text) + " Tj\n";
    }
  }
  return content + "ET";
}

}  // namespace

std::string blocks_pdf(std::string_view title, const std::vector<Block>& blocks) {
  PdfWriter pdf;
  // Numbers run from 1 in the order reserved: these are 1 to 3, the five fonts 4 to 8, then two
  // for each page, so the first page is 9 and its content 10.
  const int catalog = pdf.reserve();
  const int info = pdf.reserve();
  const int pages = pdf.reserve();
  std::string fonts;
  for (const Font font : kFonts) {
    const int number = pdf.reserve();
    pdf.write_object(number, font_dictionary(font));
    fonts += ' ';
    fonts += resource_name(font) + " " + pdf_reference(number);
  }
  std::string kids;
  const std::vector<Page> laid_out = lay_out_pages(blocks);
  for (const Page& page : laid_out) {
    const int page_number = pdf.reserve();
    const int content = pdf.reserve();
    pdf.write_object(page_number, "<< /Type /Page /Parent " + pdf_reference(pages) +
                                      " /Resources << /Font <<" + fonts + " >> >> /Contents " +
                                      pdf_reference(content) + " >>");
    pdf.write_stream(content, page_content(page));
    if (!kids.empty()) kids += ' ';
    kids += pdf_reference(page_number);
  }
  // Written after the loop, since /Kids and /Count need the finished pages, which inherit the
  // /MediaBox from here.
  pdf.write_object(pages, "<< /Type /Pages /MediaBox [0 0 " + pdf_number(kPageWidth) + " " +
                              pdf_number(kPageHeight) + "] /Count " +
                              std::to_string(laid_out.size()) + " /Kids [" + kids + "] >>");
  pdf.write_object(catalog, "<< /Type /Catalog /Pages " + pdf_reference(pages) + " >>");
  pdf.write_object(info, "<< /Title " + pdf_string(title) + " /Producer (testsets) >>");
  return std::move(pdf).finish(catalog, info);
}

std::string statement_pdf(std::string_view program, std::string_view latex) {
  std::vector<Block> blocks = read_statement(latex);
  // The blocks hold their own copies of the sample's text, so they can be moved from after
  // judge_text's results are gone.
  for (Block& block :
       sample_blocks(judge_text(program, "sample.in"), judge_text(program, "sample.ans"))) {
    blocks.push_back(std::move(block));
  }
  return blocks_pdf(problem_title(program), blocks);
}
