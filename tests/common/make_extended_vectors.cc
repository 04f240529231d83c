// Writes the random source's test vectors, tests/data/extended_vectors.txt,
// to standard output. They are made once, here, on the native x87 path: its
// arithmetic is the definition that the integer path has to meet.
//   make_extended_vectors > tests/data/extended_vectors.txt
#include <cstdio>

#include "common/random_source.h"
#include "tests/common/extended_vectors.h"

int main() {
  if (TEST_SETS_INTEGER_EXTENDED) {
    std::fprintf(stderr, "make_extended_vectors: build it on the native x87 path\n");
    return 1;
  }
  std::printf(
      "# The random source's test vectors, made on the native x87 path by\n"
      "# tests/common/make_extended_vectors.cc; tests/common/extended_vectors.h\n"
      "# says what each kind draws. Fields: kind, [edge factor,] seed, draws, digest.\n");
  for (ExtendedVector vector : planned_vectors()) {
    vector.digest = draws_digest(vector);
    std::printf("%s\n", vector_line(vector).c_str());
  }
}
