/*
 * Answers which codes a font can set and how wide they are, from tables fixed at compile time.
 * Text fonts look a width up by the code's distance from the space, the fixed-width font has one
 * width for all codes, and the symbol font is searched in a short list. text_width adds these up
 * and scales the sum to points. Callers keep to codes that font_has_code accepts, for glyph_width
 * only asserts it.
 */
#include "testsets/statement/font_metrics.h"

#include <cassert>
#include <iterator>

namespace {

constexpr int kFirstPrintable = 0x20;
constexpr int kLastPrintable = 0x7E;
constexpr int kPrintableCount = kLastPrintable - kFirstPrintable + 1;

// The published widths of the printable ASCII codes, space to tilde, in
// thousandths of the size. The oblique face has the upright one's widths.
constexpr int kRegularWidths[] = {
    278, 278, 355, 556, 556, 889, 667,  191, 333, 333, 389, 584, 278, 333, 278, 278,  // space - /
    556, 556, 556, 556, 556, 556, 556,  556, 556, 556,                                // 0 - 9
    278, 278, 584, 584, 584, 556, 1015,                                               // : - @
    667, 667, 722, 722, 667, 611, 778,  722, 278, 500, 667, 556, 833,                 // A - M
    722, 778, 667, 778, 722, 667, 611,  722, 667, 944, 667, 667, 611,                 // N - Z
    278, 278, 278, 469, 556, 333,                                                     // [ - `
    556, 556, 500, 556, 556, 278, 556,  556, 222, 222, 500, 222, 833,                 // a - m
    556, 556, 556, 556, 333, 500, 278,  556, 500, 722, 500, 500, 500,                 // n - z
    334, 260, 334, 584};                                                              // { - ~
// Bold needs its own table, as many letters are wider: A is 722 here and 667 in the regular face.
constexpr int kBoldWidths[] = {
    278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278,  // space - /
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556,                                // 0 - 9
    333, 333, 584, 584, 584, 611, 975,                                               // : - @
    722, 722, 722, 722, 667, 611, 778, 722, 278, 556, 722, 611, 833,                 // A - M
    722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611,                 // N - Z
    333, 278, 333, 584, 556, 333,                                                    // [ - `
    556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889,                 // a - m
    611, 611, 611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500,                 // n - z
    389, 280, 389, 584};                                                             // { - ~
// The tables are indexed by position, so an entry too few would mean a read past the end. These
// checks catch a wrong count, though not two widths swapped.
static_assert(std::size(kRegularWidths) == kPrintableCount);
static_assert(std::size(kBoldWidths) == kPrintableCount);
constexpr int kMonoWidth = 600;

struct SymbolGlyph {
  char code;
  int width;
};
// The one list decides both which symbol codes exist and their widths, so a new sign needs an
// entry here before it can be set. The space is listed so that symbol text may contain one.
constexpr SymbolGlyph kSymbolGlyphs[] = {{' ', 250},
                                         {kSymbolMinus, 549},
                                         {kSymbolLessEqual, 549},
                                         {kSymbolGreaterEqual, 549},
                                         {kSymbolEllipsis, 1000},
                                         {kSymbolArrowRight, 987}};

bool printable(char code) {
  // char may be signed, and codes from 0x80 up would then be negative; the cast makes the
  // comparison the same on every platform.
  const unsigned char byte = static_cast<unsigned char>(code);
  return byte >= kFirstPrintable && byte <= kLastPrintable;
}

}  // namespace

std::string_view font_base_name(Font font) {
  switch (font) {
    case Font::kRegular:
      return "Helvetica";
    case Font::kBold:
      return "Helvetica-Bold";
    case Font::kOblique:
      return "Helvetica-Oblique";
    case Font::kMono:
      return "Courier";
    case Font::kSymbol:
      return "Symbol";
  }
  return "";
}

bool font_has_code(Font font, char code) {
  // The no-break space lies outside printable ASCII and is let in by name.
  if (font != Font::kSymbol) return printable(code) || code == kNoBreakSpace;
  for (const SymbolGlyph& glyph : kSymbolGlyphs) {
    if (glyph.code == code) return true;
  }
  return false;
}

int glyph_width(Font font, char code) {
  assert(font_has_code(font, code));
  if (font == Font::kSymbol) {
    for (const SymbolGlyph& glyph : kSymbolGlyphs) {
      if (glyph.code == code) return glyph.width;
    }
    // Reached only where assertions are compiled out and the code is not in the list.
    return 0;
  }
  if (font == Font::kMono) return kMonoWidth;
  // The no-break space is as wide as a plain one. Unmapped, its index would be 0xA0 - 0x20 = 128,
  // beyond the 95 entries.
  if (code == kNoBreakSpace) code = ' ';
  // For A this is 65 - 32 = 33, the first entry of the A - M row. The oblique font takes the
  // regular table below.
  const int index = static_cast<unsigned char>(code) - kFirstPrintable;
  return font == Font::kBold ? kBoldWidths[index] : kRegularWidths[index];
}

// Widths are summed as whole thousandths and scaled once, so no rounding builds up from glyph to
// glyph. "Hi" in the regular font at 12 points is (722 + 222) * 12 / 1000 = 11.328. No kerning
// between letters is counted, and empty text has width 0.
double text_width(Font font, double size, std::string_view text) {
  int thousandths = 0;
  for (const char code : text) thousandths += glyph_width(font, code);
  return thousandths * size / 1000;
}
