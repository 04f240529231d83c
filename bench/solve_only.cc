// Times a program's solver alone: solves the 72 test input files of a folder
// that a run of the program has written, as many times over as asked, and
// prints the time of the fastest round. The answers are rewritten in place,
// byte for byte as before. PROBLEM_NAMESPACE is the program's namespace.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include PROBLEM_SOLVER_HEADER

using namespace PROBLEM_NAMESPACE;

int main(int argc, char** argv) {
  if (argc < 2 || chdir(argv[1]) != 0) {
    std::fprintf(stderr, "usage: solve_<program> <folder with a run's files> [rounds]\n");
    return 2;
  }
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  double fastest = 1e9;
  for (int round = 0; round < rounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (int test = 1; test <= 72; ++test) {
      char suffix[8];
      std::snprintf(suffix, sizeof suffix, ".i%02d", test);
      solve_test(suffix);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (took.count() < fastest) fastest = took.count();
  }
  std::printf("fastest of %d rounds: %.3f s\n", rounds, fastest);
}
