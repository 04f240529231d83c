// hackerrank: the tests as input/inputNN.txt and output/outputNN.txt,
// numbered from 00.
#include "testsets/package/layouts/layouts.h"

namespace {

constexpr std::string_view kFolders[] = {"input", "output"};

std::string test_path(const ProblemFacts&, int test, FileKind kind) {
  const std::string number = zero_padded(test - 1, 2);
  return kind == FileKind::kInput ? "input/input" + number + ".txt"
                                  : "output/output" + number + ".txt";
}

}  // namespace

constexpr Layout kHackerrankLayout{
    .name = "hackerrank",
    .folders = kFolders,
    .test_path = test_path,
};
