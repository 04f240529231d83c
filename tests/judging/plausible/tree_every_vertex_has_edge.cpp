// tree, plausibly wrong: n - 1 edges taken for a tree when every vertex is
// the end of some edge. Wrong on a cycle beside a path (and on n = 1).
#include "input.inc"

int main() {
  return answer_all([](const std::vector<std::uint32_t>& numbers) {
    const std::uint32_t n = numbers[0];
    std::vector<bool> touched(n + 1, false);
    for (std::size_t k = 1; k < numbers.size(); ++k) touched[numbers[k]] = true;
    for (std::uint32_t v = 1; v <= n; ++v) {
      if (!touched[v]) return false;
    }
    return true;
  });
}
