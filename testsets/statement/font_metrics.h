// The advance widths of the standard PDF fonts the statement is set in, so
// that lines can be broken where a reader will draw them: every PDF reader
// has these fonts, so none is embedded and the file is the same everywhere.
#pragma once

#include <string_view>

// The faces: the text (upright, bold, oblique) and fixed-width ones in
// WinAnsiEncoding, and the symbol font in its own encoding.
enum class Font { kRegular, kBold, kOblique, kMono, kSymbol };

// The symbol font's codes for the few signs the statements use.
inline constexpr char kSymbolMinus = '\x2D';
inline constexpr char kSymbolLessEqual = '\xA3';
inline constexpr char kSymbolGreaterEqual = '\xB3';
inline constexpr char kSymbolEllipsis = '\xBC';
inline constexpr char kSymbolArrowRight = '\xAE';

// The text fonts' no-break space: a space that a line is not broken at.
inline constexpr char kNoBreakSpace = '\xA0';

// The font's PostScript name, as a PDF names it: "Helvetica-Bold".
std::string_view font_base_name(Font font);

// Whether the font has a glyph for code: printable ASCII and the no-break
// space in the text fonts, the codes above in the symbol font.
bool font_has_code(Font font, char code);

// The advance width of code in thousandths of the font's size.
int glyph_width(Font font, char code);

// The width of text set in font at size points, in points.
double text_width(Font font, double size, std::string_view text);
