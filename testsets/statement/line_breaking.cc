#include "testsets/statement/line_breaking.h"

#include <cassert>
#include <cmath>

namespace {

// Text between two places a line may break, and the space before it (in the
// font of the text around that space).
struct Word {
  std::vector<Run> runs;
  Font space_font = Font::kRegular;
  bool space_before = false;
};

std::vector<Word> words_of(const std::vector<Run>& runs) {
  std::vector<Word> words(1);
  for (const Run& run : runs) {
    Run part{run.font, run.script, {}, run.kern};
    for (const char code : run.text) {
      if (code != ' ' || run.font == Font::kSymbol) {
        part.text += code;
        continue;
      }
      if (!part.text.empty() || part.kern != 0) words.back().runs.push_back(part);
      part = {run.font, run.script, {}, 0};
      words.push_back({{}, run.font, true});
    }
    if (!part.text.empty() || part.kern != 0) words.back().runs.push_back(part);
  }
  return words;
}

double word_width(const Word& word, double size) {
  double width = 0;
  for (const Run& run : word.runs) {
    width += run.kern * size + text_width(run.font, script_size(run.script, size), run.text);
  }
  return width;
}

// Appends text at x to the line, into its last piece where the font and
// script match and nothing stands between them.
void place(SetLine& line, Font font, Script script, std::string_view text, double x, bool joined) {
  if (joined && !line.pieces.empty() && line.pieces.back().font == font &&
      line.pieces.back().script == script) {
    line.pieces.back().text += text;
  } else {
    line.pieces.push_back({font, script, std::string(text), x});
  }
}

// Appends the word at x (its space too, unless it opens the line); returns
// where it ends.
double place_word(SetLine& line, const Word& word, double x, double size) {
  bool joined = true;
  if (word.space_before && !line.pieces.empty()) {
    place(line, word.space_font, Script::kBase, " ", x, true);
    x += text_width(word.space_font, size, " ");
  }
  if (line.pieces.empty()) joined = false;
  for (const Run& run : word.runs) {
    if (run.kern != 0) joined = false;
    x += run.kern * size;
    if (run.text.empty()) continue;  // a kern alone
    place(line, run.font, run.script, run.text, x, joined);
    x += text_width(run.font, script_size(run.script, size), run.text);
    joined = true;
  }
  return x;
}

}  // namespace

double script_size(Script script, double size) {
  return script == Script::kSubscript ? size * kSubscriptScale : size;
}

std::vector<SetLine> break_text(const std::vector<Run>& runs, double size, double width) {
  std::vector<SetLine> lines(1);
  double x = 0;
  for (const Word& word : words_of(runs)) {
    if (word.runs.empty()) continue;
    const double space = text_width(word.space_font, size, " ");
    if (!lines.back().pieces.empty() && x + space + word_width(word, size) > width) {
      lines.emplace_back();
      x = 0;
    }
    x = place_word(lines.back(), word, x, size);
  }
  if (lines.back().pieces.empty()) lines.pop_back();
  return lines;
}

std::vector<SetLine> break_code(std::string_view line, double size, double width) {
  const double cell = text_width(Font::kMono, size, " ");
  const std::size_t per_line = static_cast<std::size_t>(std::floor(width / cell));
  assert(per_line > 2);  // room for the arrow, its space and a character
  std::vector<SetLine> lines;
  lines.push_back({});
  if (!line.empty())
    lines.back().pieces.push_back(
        {Font::kMono, Script::kBase, std::string(line.substr(0, per_line)), 0});
  for (std::size_t at = per_line; at < line.size(); at += per_line - 2) {
    const std::string part(line.substr(at, per_line - 2));
    lines.push_back({{{Font::kSymbol, Script::kBase, std::string(1, kSymbolArrowRight), 0},
                      {Font::kMono, Script::kBase, part, 2 * cell}}});
  }
  return lines;
}
