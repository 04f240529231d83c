// hackerrank: the zip HackerRank takes to upload every test case at once:
// files at its root and no folder, input000.txt ... beside output000.txt
// ..., the number pairing them. Always archived; LF by default.
#include "testsets/package/layouts/layouts.h"

namespace {

std::string test_path(const ProblemFacts&, int test, FileKind kind) {
  const std::string number = zero_padded(test - 1, 3);
  return kind == FileKind::kInput ? "input" + number + ".txt" : "output" + number + ".txt";
}

}  // namespace

constexpr Layout kHackerrankLayout{
    .name = "hackerrank",
    .default_line_ends = LineEnds::kLf,
    .always_archived = true,
    .test_path = test_path,
};
