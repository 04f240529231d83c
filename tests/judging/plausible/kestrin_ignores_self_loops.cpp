// kestrin, plausibly wrong: two colours sought breadth-first with each
// self-loop passed over, so a graph whose only fault is a self-loop is
// answered YES.
#include "input.inc"

int main() {
  return answer_all([](const std::vector<std::uint32_t>& numbers) {
    const std::uint32_t n = numbers[0];
    std::vector<std::vector<std::uint32_t>> next(n + 1);
    for (std::size_t k = 1; k + 1 < numbers.size(); k += 2) {
      if (numbers[k] == numbers[k + 1]) continue;
      next[numbers[k]].push_back(numbers[k + 1]);
      next[numbers[k + 1]].push_back(numbers[k]);
    }
    std::vector<int> colour(n + 1, -1);
    for (std::uint32_t start = 1; start <= n; ++start) {
      if (colour[start] >= 0) continue;
      colour[start] = 0;
      std::vector<std::uint32_t> queue = {start};
      for (std::size_t at = 0; at < queue.size(); ++at) {
        for (const std::uint32_t w : next[queue[at]]) {
          if (colour[w] < 0) {
            colour[w] = 1 - colour[queue[at]];
            queue.push_back(w);
          } else if (colour[w] == colour[queue[at]]) {
            return false;
          }
        }
      }
    }
    return true;
  });
}
