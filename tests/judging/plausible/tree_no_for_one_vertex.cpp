// tree, plausibly wrong: right but for n = 1, where a graph of no edge is
// answered NO, as if a tree needed an edge.
#include <numeric>

#include "input.inc"

int main() {
  return answer_all([](const std::vector<std::uint32_t>& numbers) {
    const std::uint32_t n = numbers[0];
    if (n == 1) return false;
    std::vector<std::uint32_t> parent(n + 1);
    std::iota(parent.begin(), parent.end(), 0u);
    const auto root = [&](std::uint32_t v) {
      while (parent[v] != v) v = parent[v] = parent[parent[v]];
      return v;
    };
    for (std::size_t k = 1; k + 1 < numbers.size(); k += 2) {
      const std::uint32_t a = root(numbers[k]), b = root(numbers[k + 1]);
      if (a == b) return false;
      parent[a] = b;
    }
    return true;
  });
}
