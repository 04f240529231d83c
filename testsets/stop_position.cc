/*
 * Finds the token that ends at an offset by walking back to the nearest separator, then derives
 * line and column from the newlines before it.
 */
#include "stop_position.h"

#include <algorithm>
#include <cassert>

namespace {

bool is_separator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

StopPosition stop_position(std::string_view text, std::uint64_t offset) {
  assert(offset <= text.size());
  std::size_t start = static_cast<std::size_t>(offset);
  while (start > 0 && !is_separator(text[start - 1])) --start;
  const std::string_view before = text.substr(0, start);
  const std::size_t line_start = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
  return {static_cast<std::uint64_t>(std::count(before.begin(), before.end(), '\n')) + 1,
          start - line_start + 1, std::string(text.substr(start, static_cast<std::size_t>(offset) - start))};
}
