// plain: the set as the program writes it, under the program's own names.
#include "testsets/package/layouts/layouts.h"

namespace {

std::string test_path(const ProblemFacts& problem, int test, FileKind kind) {
  return program_file_name(problem.name, test, kind);
}

}  // namespace

constexpr Layout kPlainLayout{
    .name = "plain",
    .note = "the programs' own names",
    .test_path = test_path,
};
