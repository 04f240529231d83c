/*
 * Turns a problem's LaTeX statement and its sample into the bytes of a PDF. statement_markup joins
 * source lines into Pango markup, with line_markup, math_markup and argument handling the commands
 * inside a line, and sample_markup adds the sample in the same form. blocks_of then cuts that text
 * at its empty lines, and set_blocks lays the blocks out on pages. cairo hands the finished bytes
 * to append_bytes, which gathers them in a string owned by statement_pdf.
 */
#include "testsets/package/statement_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <mutex>
#include <vector>

#include "testsets/package/judge_files.h"
#include "testsets/package/problem_metadata.h"

#if defined(__SANITIZE_ADDRESS__)
#define TESTSETS_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang answers through __has_feature where GCC defines a macro. The test sits in an #if of its
// own because a preprocessor without __has_feature could not parse the call.
#define TESTSETS_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(TESTSETS_ADDRESS_SANITIZER)
// The fonts' library keeps the configuration it reads once for the whole
// run, by design; the leak checker is told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace {

// A4 in points, with margins of 2 cm.
constexpr double kPageWidth = 595.276;
constexpr double kPageHeight = 841.89;
constexpr double kMargin = 56.693;

// Pango would read a bare & or < as the start of an entity or a tag. Quotes stay as they are,
// since the result is placed only between tags and not inside an attribute.
std::string escaped(std::string_view text) {
  std::string markup;
  for (const char c : text) {
    if (c == '&') {
      markup += "&amp;";
    } else if (c == '<') {
      markup += "&lt;";
    } else if (c == '>') {
      markup += "&gt;";
    } else {
      markup += c;
    }
  }
  return markup;
}

// The argument of the command at text[at] (its '{'), and at past its '}'.
std::string argument(std::string_view text, std::size_t& at) {
  // The first '}' ends the argument, so it cannot hold braces of its own. Without one, the rest of
  // the text is the argument and at moves to the end, which lets the caller's loop finish.
  const std::size_t close = text.find('}', at);
  const std::string inside(text.substr(at + 1, close - at - 1));
  at = close == std::string_view::npos ? text.size() : close + 1;
  return inside;
}

// Inline mathematics: letters in italics, the statements' few symbols as
// their characters, subscripts lowered.
std::string math_markup(std::string_view math) {
  // Tried before the letter rule, which would otherwise set the name of a command such as \le as
  // italic letters. For example, a_1 \le 9 gives an italic a, a lowered 1, the sign U+2264 and a
  // plain 9.
  static const std::pair<std::string_view, std::string_view> kSymbols[] = {{"\\le", "\u2264"},
                                                                           {"\\ge", "\u2265"},
                                                                           {"\\dots", "\u2026"},
                                                                           {"\\,", "\u2009"},
                                                                           {"-", "\u2212"}};
  std::string markup;
  for (std::size_t at = 0; at < math.size();) {
    bool symbol = false;
    for (const auto& [command, character] : kSymbols) {
      if (math.substr(at, command.size()) == command) {
        markup += character;
        at += command.size();
        symbol = true;
        break;
      }
    }
    if (symbol) continue;
    const char c = math[at];
    // Exactly one character is lowered. An underscore at the very end has nothing to lower and
    // falls through to be copied as it is.
    if (c == '_' && at + 1 < math.size()) {
      markup += "<sub>" + escaped(math.substr(at + 1, 1)) + "</sub>";
      at += 2;
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      markup += "<i>" + std::string(1, c) + "</i>";
      ++at;
    } else {
      markup += escaped(math.substr(at, 1));
      ++at;
    }
  }
  return markup;
}

// One line of the LaTeX source as markup.
std::string line_markup(std::string_view line) {
  std::string markup;
  for (std::size_t at = 0; at < line.size();) {
    if (line[at] == '$') {
      // A formula ends on its own line: with no second $ the remainder of the line is taken as
      // mathematics.
      const std::size_t close = line.find('$', at + 1);
      markup += math_markup(line.substr(at + 1, close - at - 1));
      at = close == std::string_view::npos ? line.size() : close + 1;
    } else if (line.substr(at, 8) == "\\texttt{") {
      // Moves to the '{', where argument expects to start. In \texttt{ab} the brace is at 7 and
      // the '}' at 10, so argument returns ab and leaves at on 11. The two commands below skip 12
      // and 9 characters for the same reason.
      at += 7;
      markup += "<tt>" + escaped(argument(line, at)) + "</tt>";
    } else if (line.substr(at, 13) == "\\problemname{") {
      at += 12;
      markup +=
          "<span size=\"xx-large\" weight=\"bold\">" + escaped(argument(line, at)) + "</span>";
    } else if (line.substr(at, 10) == "\\section*{") {
      at += 9;
      markup += "<span size=\"large\" weight=\"bold\">" + escaped(argument(line, at)) + "</span>";
    } else {
      // Text that matches no command above is copied byte by byte. Characters of several bytes
      // survive this, because escaped changes only ASCII ones and the order is kept.
      markup += escaped(line.substr(at, 1));
      ++at;
    }
  }
  return markup;
}

// Cuts the markup at each pair of line ends. Pairs in a row, as when an empty line follows a
// heading, give an empty stretch that is dropped, so they add no extra space. A tag must open and
// close within one block, since set_blocks parses each block separately.
std::vector<std::string> blocks_of(std::string_view markup) {
  std::vector<std::string> blocks;
  for (std::size_t at = 0; at < markup.size();) {
    std::size_t end = markup.find("\n\n", at);
    if (end == std::string_view::npos) end = markup.size();
    if (end > at) blocks.emplace_back(markup.substr(at, end - at));
    at = end + 2;
  }
  return blocks;
}

// cairo calls this with successive pieces of the file. closure is the string given when the
// surface was created, which has to live until the surface is finished.
cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Sets the blocks one below the other, a new page where one does not fit.
void set_blocks(cairo_t* cairo, PangoFontMap* fonts, const std::vector<std::string>& blocks) {
  PangoContext* context = pango_font_map_create_context(fonts);
  pango_cairo_update_context(cairo, context);
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* font = pango_font_description_from_string("DejaVu Serif 11");
  pango_layout_set_font_description(layout, font);
  pango_layout_set_width(layout, static_cast<int>((kPageWidth - 2 * kMargin) * PANGO_SCALE));
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
  double y = kMargin;
  for (const std::string& block : blocks) {
    // Replaces the previous block's text and attributes, while the font, width and wrapping set
    // above stay in force. The -1 tells Pango that the text ends at its null character.
    pango_layout_set_markup(layout, block.c_str(), -1);
    int width = 0, height = 0;
    pango_layout_get_size(layout, &width, &height);
    // Pango measures in units of 1/PANGO_SCALE point, cairo here in points.
    const double block_height = static_cast<double>(height) / PANGO_SCALE;
    // A block at y = 700 that is 90 points high would end at 790, past 785.197, and so opens a new
    // page. The first condition keeps a block taller than a page from leaving an empty page before
    // it.
    if (y > kMargin && y + block_height > kPageHeight - kMargin) {
      cairo_show_page(cairo);
      y = kMargin;
    }
    cairo_move_to(cairo, kMargin, y);
    pango_cairo_show_layout(cairo, layout);
    y += block_height + 8;
  }
  pango_font_description_free(font);
  g_object_unref(layout);
  g_object_unref(context);
}

// The sample's input and answers under their headings, in a fixed font.
std::string sample_markup(std::string_view program) {
  std::string markup;
  for (const auto& [heading, name] :
       {std::pair{"Sample input", "sample.in"}, std::pair{"Sample output", "sample.ans"}}) {
    // Line ends at the close of the text are taken off below: one would add an empty line to the
    // block, and two would make blocks_of cut the closing tag away from its opening one.
    std::string text = escaped(judge_text(program, name));
    while (!text.empty() && text.back() == '\n') text.pop_back();
    markup += std::string("\n\n<span size=\"large\" weight=\"bold\">") + heading +
              "</span>\n\n<tt>" + text + "</tt>";
  }
  return markup;
}

}  // namespace

// Consecutive source lines become one paragraph joined by spaces, while an empty line or a heading
// starts a new block. A \section*{Input} line followed by two lines of text gives two blocks: the
// heading, and both lines as one paragraph.
std::string statement_markup(std::string_view latex) {
  std::string markup;
  for (std::size_t at = 0; at < latex.size();) {
    std::size_t end = latex.find('\n', at);
    if (end == std::string_view::npos) end = latex.size();
    const std::string_view line = latex.substr(at, end - at);
    const bool heading = line.starts_with("\\problemname{") || line.starts_with("\\section*{");
    if (line.empty()) {
      markup += "\n\n";
    } else {
      // No separator goes at the very start or after a line end, so a block does not begin with a
      // stray space.
      if (!markup.empty() && markup.back() != '\n') markup += heading ? "\n\n" : " ";
      markup += line_markup(line);
      if (heading) markup += "\n\n";
    }
    at = end + 1;
  }
  return markup;
}

std::string statement_pdf(std::string_view program) {
  // One PDF at a time: the fonts' library is set up on first use.
  static std::mutex one_at_a_time;
  const std::lock_guard<std::mutex> lock(one_at_a_time);
  std::string pdf;
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(append_bytes, &pdf, kPageWidth, kPageHeight);
  // The same bytes every run: a fixed date and title.
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "1980-01-01T00:00:00Z");
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, problem_title(program).c_str());
  cairo_t* cairo = cairo_create(surface);
  // A font map of its own, released once the PDF is made.
  PangoFontMap* fonts = pango_cairo_font_map_new();
  set_blocks(
      cairo, fonts,
      blocks_of(statement_markup(judge_text(program, "statement.tex")) + sample_markup(program)));
  cairo_destroy(cairo);
  // Finishing writes the remaining output through append_bytes, so pdf is complete only after
  // this. The status is read afterwards to catch late failures too, and before the surface is
  // destroyed.
  cairo_surface_finish(surface);
  const bool failed = cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  g_object_unref(fonts);
  // Bytes may have arrived before the failure; clearing them keeps a partial PDF from reaching the
  // caller.
  if (failed) pdf.clear();
  return pdf;
}
