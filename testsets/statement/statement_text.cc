#include "testsets/statement/statement_text.h"

#include <utility>

namespace {

// Appends text to the block's last run if it has the same font and script
// and no kern of its own is asked, or as a new run.
void append(Block& block, Font font, Script script, std::string_view text, double kern = 0) {
  std::string shown;
  for (const char code : text) shown += font_has_code(font, code) ? code : '?';
  if (kern == 0 && !block.runs.empty() && block.runs.back().font == font &&
      block.runs.back().script == script) {
    block.runs.back().text += shown;
  } else {
    block.runs.push_back({font, script, shown, kern});
  }
}

bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The room an oblique letter leans into, in ems, left before what stands
// upright after it: a space, a closing parenthesis, a comma or the
// formula's end.
constexpr double kItalicCorrection = 1.0 / 12;

void append_oblique(Block& block, Script script, char c, std::string_view rest) {
  append(block, Font::kOblique, script, std::string_view(&c, 1));
  if (rest.empty() || rest[0] == ' ' || rest[0] == ')' || rest[0] == ',') {
    append(block, Font::kRegular, Script::kBase, "", kItalicCorrection);
  }
}

// Relations and commas, after which a formula's line may break.
bool breaks_after(char c) {
  return c == kSymbolLessEqual || c == kSymbolGreaterEqual || c == '=' || c == '<' || c == '>' ||
         c == ',';
}

// One character (or the subscript that opens at math[at]) of a formula:
// letters oblique, the symbols in the symbol font, spaces unbreakable but
// after a relation or comma. Returns where the next one starts.
std::size_t append_math_at(Block& block, std::string_view math, std::size_t at, char& last) {
  static const std::pair<std::string_view, char> kSymbols[] = {{"\\le", kSymbolLessEqual},
                                                               {"\\ge", kSymbolGreaterEqual},
                                                               {"\\dots", kSymbolEllipsis},
                                                               {"-", kSymbolMinus}};
  for (const auto& [command, code] : kSymbols) {
    if (math.substr(at, command.size()) == command) {
      append(block, Font::kSymbol, Script::kBase, std::string_view(&code, 1));
      last = code;
      return at + command.size();
    }
  }
  if (math.substr(at, 2) == "\\,") {
    append(block, Font::kRegular, Script::kBase, "", 1.0 / 6);
    return at + 2;
  }
  const char c = math[at];
  if (c == '_' && at + 1 < math.size()) {
    const char lowered = math[at + 1];
    if (letter(lowered)) {
      append_oblique(block, Script::kSubscript, lowered, math.substr(at + 2));
    } else {
      append(block, Font::kRegular, Script::kSubscript, std::string_view(&lowered, 1));
    }
    last = lowered;
    return at + 2;
  }
  if (c == ' ') {
    append(block, Font::kRegular, Script::kBase, breaks_after(last) ? " " : "\xA0");
  } else if (letter(c)) {
    append_oblique(block, Script::kBase, c, math.substr(at + 1));
  } else {
    append(block, Font::kRegular, Script::kBase, std::string_view(&c, 1));
  }
  last = c;
  return at + 1;
}

void append_math(Block& block, std::string_view math) {
  char last = 0;
  for (std::size_t at = 0; at < math.size();) at = append_math_at(block, math, at, last);
}

// The argument of the command whose '{' is at text[at], and at moved past
// its '}' (or to the end where none closes it).
std::string_view argument(std::string_view text, std::size_t& at) {
  const std::size_t close = text.find('}', at);
  const std::string_view inside = text.substr(at + 1, close - at - 1);
  at = close == std::string_view::npos ? text.size() : close + 1;
  return inside;
}

// One line of running text: its formulas, its \texttt and its words; a
// '~' is a no-break space.
void append_line(Block& block, std::string_view line) {
  for (std::size_t at = 0; at < line.size();) {
    if (line[at] == '$') {
      const std::size_t close = line.find('$', at + 1);
      append_math(block, line.substr(at + 1, close - at - 1));
      at = close == std::string_view::npos ? line.size() : close + 1;
    } else if (line.substr(at, 8) == "\\texttt{") {
      at += 7;
      append(block, Font::kMono, Script::kBase, argument(line, at));
    } else {
      append(block, Font::kRegular, Script::kBase, line[at] == '~' ? "\xA0" : line.substr(at, 1));
      ++at;
    }
  }
}

// The block a heading line makes; for any other line, a block without runs.
Block heading_of(std::string_view line) {
  for (const auto& [command, kind] :
       {std::pair{std::string_view("\\problemname{"), BlockKind::kTitle},
        std::pair{std::string_view("\\section*{"), BlockKind::kHeading}}) {
    if (!line.starts_with(command)) continue;
    std::size_t at = command.size() - 1;
    Block heading{kind, {}};
    append(heading, Font::kBold, Script::kBase, argument(line, at));
    return heading;
  }
  return {};
}

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

}  // namespace

std::vector<Block> read_statement(std::string_view latex) {
  std::vector<Block> blocks;
  bool in_paragraph = false;
  for (const std::string_view line : lines_of(latex)) {
    Block heading = heading_of(line);
    if (!heading.runs.empty()) {
      blocks.push_back(std::move(heading));
      in_paragraph = false;
    } else if (line.empty()) {
      in_paragraph = false;
    } else {
      if (!in_paragraph) blocks.push_back({BlockKind::kParagraph, {}});
      if (in_paragraph) append(blocks.back(), Font::kRegular, Script::kBase, " ");
      append_line(blocks.back(), line);
      in_paragraph = true;
    }
  }
  return blocks;
}

std::vector<Block> sample_blocks(std::string_view input, std::string_view answers) {
  std::vector<Block> blocks;
  for (const auto& [heading, text] :
       {std::pair{"Sample input", input}, std::pair{"Sample output", answers}}) {
    blocks.push_back({BlockKind::kHeading, {{Font::kBold, Script::kBase, heading}}});
    Block code{BlockKind::kCode, {}};
    for (const std::string_view line : lines_of(text)) {
      code.runs.push_back({Font::kMono, Script::kBase, {}});
      for (const char c : line) code.runs.back().text += font_has_code(Font::kMono, c) ? c : '?';
    }
    blocks.push_back(std::move(code));
  }
  return blocks;
}
