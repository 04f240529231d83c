// Lines broken to a width by the fonts' advance widths: running text at its
// spaces, the first word that does not fit starting the next line; code cut
// at the width, each continuation led by an arrow.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "testsets/statement/statement_text.h"

// Text drawn from x points right of the line's start; a subscript's size
// and drop are kSubscriptScale and kSubscriptDrop of the line's size.
struct Piece {
  Font font = Font::kRegular;
  Script script = Script::kBase;
  std::string text;
  double x = 0;
};
struct SetLine {
  std::vector<Piece> pieces;
};
inline constexpr double kSubscriptScale = 0.7;
inline constexpr double kSubscriptDrop = 0.2;

// The size text of that script is set in on a line of size points.
double script_size(Script script, double size);

// The runs as lines no wider than width at size points. A word wider than
// the line stands alone on one and overflows it.
std::vector<SetLine> break_text(const std::vector<Run>& runs, double size, double width);

// One line of code in the fixed-width font, cut into as many lines as the
// width needs: every line but the last holds as many characters as fit, and
// each continuation opens with an arrow and a space.
std::vector<SetLine> break_code(std::string_view line, double size, double width);
