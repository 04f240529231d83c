// tea, plausibly wrong: the sum of 2(k - 1) checked, but a value of k - 1 or
// more taken as a vertex joined to more than the others, so a star's
// degrees are answered NO.
#include "input.inc"

int main() {
  return answer_all([](const std::vector<std::uint32_t>& values) {
    const std::uint64_t k = values.size();
    std::uint64_t sum = 0;
    for (const std::uint32_t value : values) {
      if (k > 2 && value >= k - 1) return false;
      sum += value;
    }
    return sum == 2 * (k - 1);
  });
}
