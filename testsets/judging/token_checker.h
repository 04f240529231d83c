// The judges' default output check: the solution's output and the test's
// answers are compared token by token (tokens are runs of bytes between
// white space), letters' case not significant, the amount and kind of white
// space not significant; a token missing or extra is a difference. Each
// answer is one token, so the n-th token is the n-th instance's answer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct TokenCheck {
  bool same = true;
  // Where not the same: the instance (1, 2, ...) of the first difference,
  // the expected token (empty: the output has one too many) and the one
  // found (empty: the output ended early), each quoted for a line.
  std::size_t instance = 0;
  std::string expected;
  std::string found;
};

TokenCheck check_tokens(std::string_view expected, std::string_view found);

// "instance 5: expected YES, found NO" (or "found nothing", "found an extra 'X'").
std::string describe(const TokenCheck& check);
