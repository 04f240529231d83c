// polygon: the tests under tests/ as NN and NN.a.
#include "testsets/package/layouts/layouts.h"

namespace {

constexpr std::string_view kFolders[] = {"tests"};

std::string test_path(const ProblemFacts&, int test, FileKind kind) {
  return "tests/" + zero_padded(test, 2) + (kind == FileKind::kInput ? "" : ".a");
}

}  // namespace

constexpr Layout kPolygonLayout{
    .name = "polygon",
    .folders = kFolders,
    .test_path = test_path,
};
