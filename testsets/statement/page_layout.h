// The statement's blocks set on A4 pages with margins of 2 cm: each kind of
// block in its size, blocks one below the other, a new page where the next
// line does not fit, and a heading kept on the page of the line after it.
#pragma once

#include <vector>

#include "testsets/statement/line_breaking.h"
#include "testsets/statement/statement_text.h"

// The page and its margins, in points.
inline constexpr double kPageWidth = 595.276;
inline constexpr double kPageHeight = 841.89;
inline constexpr double kMargin = 56.693;

// A line at its place: its start's x and its baseline's y from the page's
// bottom, as a PDF measures them.
struct PlacedLine {
  double x = 0;
  double baseline = 0;
  double size = 0;
  SetLine line;
};
struct Page {
  std::vector<PlacedLine> lines;
};

// The blocks' lines on as many pages as they take (at least one).
std::vector<Page> lay_out_pages(const std::vector<Block>& blocks);
