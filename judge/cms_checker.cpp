// The output checker of the four problems for CMS (its "comparator"), one
// file of the C++17 standard library alone. CMS runs it as
//   checker INPUT CORRECT_OUTPUT CONTESTANT_OUTPUT
// and reads the testcase's outcome from standard output (1.0 right, 0.0
// wrong) and the message for the contestant from standard error. The outputs
// are compared token by token, as the other judges' default checks do: the
// case of letters and the amount of white space do not count, a token missing
// or extra does. Compile it for CMS's workers as
//   g++ -std=c++17 -O2 -static -o check/checker check/checker.cpp
#include <cctype>
#include <cstdio>
#include <string>

namespace {

// The next token of the file, empty at its end.
std::string next_token(std::FILE* file) {
  int c;
  while ((c = std::fgetc(file)) != EOF && std::isspace(c)) {
  }
  std::string token;
  for (; c != EOF && !std::isspace(c); c = std::fgetc(file))
    token += static_cast<char>(std::tolower(c));
  return token;
}

int outcome(double score, const char* message) {
  std::printf("%.1f\n", score);
  std::fprintf(stderr, "%s\n", message);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: checker INPUT CORRECT_OUTPUT CONTESTANT_OUTPUT\n");
    return 1;
  }
  std::FILE* correct = std::fopen(argv[2], "rb");
  std::FILE* contestant = std::fopen(argv[3], "rb");
  if (correct == nullptr || contestant == nullptr) {
    std::fprintf(stderr, "checker: an output file cannot be read\n");
    return 1;
  }
  for (;;) {
    const std::string expected = next_token(correct);
    const std::string found = next_token(contestant);
    if (expected != found) return outcome(0.0, "translate:wrong");
    if (expected.empty()) return outcome(1.0, "translate:success");
  }
}
