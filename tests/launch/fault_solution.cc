// A solution that fails one way, chosen when it is built (FAULT names one
// of the functions below), with the standard library alone: the faults of
// run's verdicts as programs of the tool's host.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

// Each is built into a program of its own, which uses one.
namespace {

// Ends with exit status 3, as main does after every fault that returns.
[[maybe_unused]] void exiting() {}

[[maybe_unused]] void sleeping() { std::this_thread::sleep_for(std::chrono::seconds(60)); }

[[maybe_unused]] void spinning() {
  volatile unsigned long long count = 0;
  for (;;) count = count + 1;
}

[[maybe_unused]] void crashing() {
  volatile int* nowhere = nullptr;
  *nowhere = 1;
}

// Not a tail call: the frame is used after the call returns.
int descend(int depth) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(depth);
  return depth == 0 ? 0 : descend(depth - 1) + frame[0];
}

[[maybe_unused]] void overflowing() { std::printf("%d\n", descend(1 << 24)); }

// Takes memory a mebibyte at a time, touching every byte.
[[maybe_unused]] void allocating() {
  std::vector<char*> blocks;
  for (;;) {
    char* block = new char[1 << 20];
    std::memset(block, 1, 1 << 20);
    blocks.push_back(block);
  }
}

[[maybe_unused]] void writing() {
  static char lines[1 << 16];
  for (std::size_t k = 0; k + 4 <= sizeof lines; k += 4) std::memcpy(lines + k, "YES\n", 4);
  for (;;) std::fwrite(lines, 1, sizeof lines, stdout);
}

}  // namespace

[[maybe_unused]] int main() {
  FAULT();
  return 3;
}
