// The statement read into blocks of styled text: the LaTeX source's few
// commands (\problemname, \section*, inline $...$ mathematics, \texttt) and
// its paragraphs, and the sample's lines, each run of text already in the
// codes of the font it is set in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "testsets/statement/font_metrics.h"

enum class Script { kBase, kSubscript };

// Text in one font and script. Within a text font a space (' ') is where a
// line may break and a no-break space is not; a run may open with a fixed
// space of kern ems (mathematics' thin space) before its text.
struct Run {
  Font font = Font::kRegular;
  Script script = Script::kBase;
  std::string text;
  double kern = 0;
};

// A title, a heading, a paragraph, or code set line for line (each run a
// line of its own, in the fixed-width font).
enum class BlockKind { kTitle, kHeading, kParagraph, kCode };
struct Block {
  BlockKind kind = BlockKind::kParagraph;
  std::vector<Run> runs;
};

// The statement's blocks in order. A line of the source holding
// \problemname{...} or \section*{...} is a title or heading; the other lines
// run together into paragraphs, which empty lines end. A byte no font has is
// shown as '?'.
std::vector<Block> read_statement(std::string_view latex);

// The sample under its headings: "Sample input", its lines, "Sample output",
// the answers' lines.
std::vector<Block> sample_blocks(std::string_view input, std::string_view answers);
