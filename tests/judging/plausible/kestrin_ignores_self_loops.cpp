// kestrin, plausibly wrong: two colours sought breadth-first with each
// self-loop passed over, so a graph whose only fault is a self-loop is
// answered YES.
// The instances' numbers, line by line: spaces and CRs separate numbers.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class Input {
 public:
  Input() {
    char block[1 << 16];
    std::size_t read;
    while ((read = std::fread(block, 1, sizeof block, stdin)) > 0) text_.append(block, read);
  }

  // The numbers of the next line.
  std::vector<std::uint32_t> line() {
    std::vector<std::uint32_t> numbers;
    for (;;) {
      while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\r')) ++at_;
      if (at_ == text_.size()) return numbers;
      if (text_[at_] == '\n') {
        ++at_;
        return numbers;
      }
      std::uint32_t value = 0;
      while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9')
        value = value * 10 + static_cast<std::uint32_t>(text_[at_++] - '0');
      numbers.push_back(value);
    }
  }

 private:
  std::string text_;
  std::size_t at_ = 0;
};

// Answers every instance of standard input with decide, which gets the
// instance's numbers.
template <typename Decide>
int answer_all(Decide decide) {
  Input input;
  const std::uint32_t count = input.line().front();
  std::string lines;
  for (std::uint32_t k = 0; k < count; ++k) lines += decide(input.line()) ? "YES\n" : "NO\n";
  std::fwrite(lines.data(), 1, lines.size(), stdout);
  return 0;
}

}  // namespace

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
