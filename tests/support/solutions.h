// Tiny solutions of every kind for the judging tests, as files written into
// a test's folder: right and wrong answers, and ones that sleep, crash,
// allocate, write without end, leave a child behind or write outside their
// scratch folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

// A right solution of tea (YES when the values sum to 2n - 2).
constexpr const char* kRightTea = R"(import sys
lines = sys.stdin.buffer.read().split(b"\n")
out = []
for line in lines[1:int(lines[0]) + 1]:
    values = line.split()
    out.append("yes" if sum(map(int, values)) == 2 * len(values) - 2 else "no")
print("   ".join(out))
)";

// The same in C++.
constexpr const char* kRightTeaCpp = R"(#include <iostream>
#include <sstream>
#include <string>
int main() {
  std::string line;
  std::getline(std::cin, line);
  const int count = std::stoi(line);
  for (int k = 0; k < count && std::getline(std::cin, line); ++k) {
    std::istringstream values(line);
    long long value = 0, sum = 0, size = 0;
    while (values >> value) sum += value, ++size;
    std::cout << (sum == 2 * size - 2 ? "YES\n" : "NO\n");
  }
}
)";

// A right solution of tea with a fast reader that trusts the statement:
// every line ends in LF alone, so a CR is read as a digit.
constexpr const char* kTrustsLf = R"(import sys
def number(word):
    value = 0
    for c in word:
        value = value * 10 + c - 48
    return value
lines = sys.stdin.buffer.read().split(b"\n")
for line in lines[1:number(lines[0]) + 1]:
    values = [number(word) for word in line.split(b" ")]
    print("YES" if sum(values) == 2 * len(values) - 2 else "NO")
)";

// Answers YES to every instance.
constexpr const char* kAlwaysYes = R"(import sys
count = int(sys.stdin.readline())
print("\n".join(["YES"] * count))
)";

// tea, wrong where a YES line holds a value of 5 or more.
constexpr const char* kWrongTea = R"(import sys
lines = sys.stdin.buffer.read().split(b"\n")
for line in lines[1:int(lines[0]) + 1]:
    values = list(map(int, line.split()))
    right = sum(values) == 2 * len(values) - 2
    print("YES" if right and max(values) < 5 else "NO")
)";

constexpr const char* kSleeping = "import time\ntime.sleep(60)\n";

constexpr const char* kCrashing = "int main() { volatile int* p = nullptr; *p = 1; return 0; }\n";

// Takes memory a mebibyte at a time, touching every byte.
constexpr const char* kAllocating = R"(#include <cstring>
#include <vector>
int main() {
  std::vector<char*> blocks;
  for (;;) {
    char* block = new char[1 << 20];
    std::memset(block, 1, 1 << 20);
    blocks.push_back(block);
  }
}
)";

constexpr const char* kEndlessWriter =
    "import sys\nwhile True:\n    sys.stdout.write('YES\\n' * 10000)\n";

// The path of the program's own solver built as a solution, or empty when
// it cannot run under the host's limits (a sanitized build with no cgroup);
// skip_reason then says why.
std::string reference_solution(const std::string& program, std::string* skip_reason);
// The same for one of tea's judge solutions (judge/tea/NAME), built for the
// tool's host.
std::string tea_judge_solution(const std::string& name, std::string* skip_reason);

// Writes content to path, executable when asked; returns path.
std::filesystem::path write_solution(const std::filesystem::path& path, const std::string& content,
                                     bool executable = false);

// The built tool run with words in folder, as a user runs it.
ProgramRun run_tool(std::vector<std::string> words, const std::filesystem::path& folder,
                    const RunOptions& options = {});
