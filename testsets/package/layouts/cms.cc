// cms: the tests as input/inputN.txt and output/outputN.txt, numbered from 0
// and not padded, as that format's loader reads them.
#include "testsets/package/layouts/layouts.h"

namespace {

constexpr std::string_view kFolders[] = {"input", "output"};

std::string test_path(const ProblemFacts&, int test, FileKind kind) {
  const std::string number = std::to_string(test - 1);
  return kind == FileKind::kInput ? "input/input" + number + ".txt"
                                  : "output/output" + number + ".txt";
}

}  // namespace

constexpr Layout kCmsLayout{
    .name = "cms",
    .folders = kFolders,
    .test_path = test_path,
};
