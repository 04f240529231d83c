/*
 * Lists the commands in a LaTeX source that is_read does not accept, in one pass from left to
 * right. The scan goes by spelling alone and does not track formulas, so \le passes outside $...$
 * too.
 */
#include "testsets/statement/statement_subset.h"

#include <algorithm>

namespace {

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The commands the writer reads (statement_text.cc), by name.
bool is_read(std::string_view command, std::string_view rest) {
  static constexpr std::string_view kRead[] = {"\\problemname", "\\texttt", "\\le",
                                               "\\ge",          "\\dots",   "\\,"};
  // Only the starred form with its brace straight after is read: \section{A} is noted as \section.
  if (command == "\\section") return rest.starts_with("*{");
  return std::find(std::begin(kRead), std::end(kRead), command) != std::end(kRead);
}

}  // namespace

std::vector<std::string> commands_beyond_the_writer(std::string_view latex) {
  std::vector<std::string> beyond;
  const auto note = [&beyond](std::string_view command) {
    if (std::find(beyond.begin(), beyond.end(), command) == beyond.end())
      beyond.emplace_back(command);
  };
  for (std::size_t at = 0; at < latex.size(); ++at) {
    if (latex[at] == '%') note("%");
    if (latex[at] != '\\' || at + 1 == latex.size()) continue;
    std::size_t end = at + 1;
    if (is_letter(latex[end])) {
      while (end < latex.size() && is_letter(latex[end])) ++end;
    } else {
      ++end;  // a command of one sign: "\,", "\\"
    }
    const std::string_view command = latex.substr(at, end - at);
    if (!is_read(command, latex.substr(end))) note(command);
    // The loop's ++at then lands on end. Stepping over the whole command keeps the sign in \% from
    // being noted as a comment.
    at = end - 1;
  }
  return beyond;
}
