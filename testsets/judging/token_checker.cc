/*
 * Compares two texts token by token without copying them, and words the first difference.
 * check_tokens moves one position through each text in step; only the tokens of a difference are
 * copied, through shown, and describe makes the sentence from them.
 */
#include "testsets/judging/token_checker.h"

#include <cstdio>

namespace {

bool is_space(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == '\f';
}

// ASCII letters alone are folded, whatever the locale.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The next token of text from position, or empty at its end.
std::string_view next_token(std::string_view text, std::size_t& position) {
  while (position < text.size() && is_space(text[position])) ++position;
  // Leading space is already skipped, so an empty token can only mean the end of the text.
  const std::size_t start = position;
  while (position < text.size() && !is_space(text[position])) ++position;
  return text.substr(start, position - start);
}

bool same_token(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (lower(a[k]) != lower(b[k])) return false;
  }
  return true;
}

// The token as it can stand in a line: at most 20 bytes, an unprintable
// byte as \xNN.
std::string shown(std::string_view token) {
  constexpr std::size_t kQuotedLength = 20;
  std::string text;
  for (std::size_t k = 0; k < token.size() && k < kQuotedLength; ++k) {
    // As a signed char, a byte such as 0xE9 would be negative and print as \xFFFFFFE9.
    const auto byte = static_cast<unsigned char>(token[k]);
    if (byte >= 0x20 && byte < 0x7f) {
      text += token[k];
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      text += escaped;
    }
  }
  if (token.size() > kQuotedLength) text += "...";
  return text;
}

}  // namespace

TokenCheck check_tokens(std::string_view expected, std::string_view found) {
  std::size_t at_expected = 0, at_found = 0;
  for (std::size_t instance = 1;; ++instance) {
    const std::string_view want = next_token(expected, at_expected);
    const std::string_view got = next_token(found, at_found);
    // This must come before same_token, which finds two empty tokens equal and would keep the loop
    // going for ever.
    if (want.empty() && got.empty()) return {};
    // If one text ends early, its empty token differs in size from the other. "YES no" against
    // "yes YES" stops at instance 2.
    if (!same_token(want, got)) return {false, instance, shown(want), shown(got)};
  }
}

std::string describe(const TokenCheck& check) {
  const std::string where = "instance " + std::to_string(check.instance) + ": ";
  // At most one of the two is empty in a difference.
  if (check.expected.empty()) return where + "found an extra '" + check.found + "'";
  if (check.found.empty()) return where + "expected " + check.expected + ", found nothing";
  return where + "expected " + check.expected + ", found " + check.found;
}
