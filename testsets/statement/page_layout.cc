#include "testsets/statement/page_layout.h"

#include <cstddef>

namespace {

// A kind of block's size and leading, and the room left above it.
struct BlockStyle {
  double size;
  double leading;
  double space_above;
};

BlockStyle style_of(BlockKind kind) {
  switch (kind) {
    case BlockKind::kTitle:
      return {20, 24, 0};
    case BlockKind::kHeading:
      return {14, 17, 12};
    case BlockKind::kParagraph:
      return {11, 14, 6};
    case BlockKind::kCode:
      return {10, 12, 4};
  }
  return {11, 14, 6};
}

constexpr double kLineWidth = kPageWidth - 2 * kMargin;
// The baseline's distance above a line's bottom, in the line's size: room
// for the descenders.
constexpr double kDescent = 0.25;

std::vector<SetLine> lines_of(const Block& block, double size) {
  if (block.kind != BlockKind::kCode) return break_text(block.runs, size, kLineWidth);
  std::vector<SetLine> lines;
  for (const Run& run : block.runs) {
    for (SetLine& line : break_code(run.text, size, kLineWidth)) lines.push_back(std::move(line));
  }
  return lines;
}

// Stacks lines down the pages: top is how far below the page's top edge
// the next line's box starts.
class PageStack {
 public:
  PageStack() : pages_(1) {}

  // Whether height more points fit on this page below what stands there.
  bool fits(double height) const { return top_ + height <= kPageHeight - kMargin; }
  bool page_is_empty() const { return pages_.back().lines.empty(); }

  void new_page() {
    pages_.emplace_back();
    top_ = kMargin;
  }

  // Room above a block, except at a page's top.
  void skip(double space) {
    if (!page_is_empty()) top_ += space;
  }

  void add(SetLine line, const BlockStyle& style) {
    if (!page_is_empty() && !fits(style.leading)) new_page();
    top_ += style.leading;
    const double baseline = kPageHeight - top_ + kDescent * style.size;
    pages_.back().lines.push_back({kMargin, baseline, style.size, std::move(line)});
  }

  std::vector<Page> pages() && { return std::move(pages_); }

 private:
  std::vector<Page> pages_;
  double top_ = kMargin;
};

}  // namespace

std::vector<Page> lay_out_pages(const std::vector<Block>& blocks) {
  PageStack stack;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const BlockStyle style = style_of(blocks[i].kind);
    std::vector<SetLine> lines = lines_of(blocks[i], style.size);
    stack.skip(style.space_above);
    const bool heading =
        blocks[i].kind == BlockKind::kTitle || blocks[i].kind == BlockKind::kHeading;
    if (heading && i + 1 < blocks.size()) {
      // The heading's lines and the first line after it go together.
      const BlockStyle next = style_of(blocks[i + 1].kind);
      const double height = lines.size() * style.leading + next.space_above + next.leading;
      if (!stack.page_is_empty() && !stack.fits(height)) stack.new_page();
    }
    for (SetLine& line : lines) stack.add(std::move(line), style);
  }
  return std::move(stack).pages();
}
