// cms: the tests as input/inputN.txt and output/outputN.txt, numbered from 0
// and not padded, as that format's loader reads them.
#include "testsets/package/layouts/layouts.h"

namespace {

std::string test_path(const ProblemFacts&, int test, FileKind kind) {
  return input_output_path(std::to_string(test - 1), kind);
}

}  // namespace

constexpr Layout kCmsLayout{
    .name = "cms",
    .folders = kInputOutputFolders,
    .test_path = test_path,
};
