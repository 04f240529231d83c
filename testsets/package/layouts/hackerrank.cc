// hackerrank: the tests as input/inputNN.txt and output/outputNN.txt,
// numbered from 00.
#include "testsets/package/layouts/layouts.h"

namespace {

std::string test_path(const ProblemFacts&, int test, FileKind kind) {
  return input_output_path(zero_padded(test - 1, 2), kind);
}

}  // namespace

constexpr Layout kHackerrankLayout{
    .name = "hackerrank",
    .folders = kInputOutputFolders,
    .test_path = test_path,
};
