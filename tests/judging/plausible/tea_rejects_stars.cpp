// tea, plausibly wrong: the sum of 2(k - 1) checked, but a value of k - 1 or
// more taken as a vertex joined to more than the others, so a star's
// degrees are answered NO.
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
