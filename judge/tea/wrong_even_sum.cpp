// tea, a wrong solution: YES when the numbers' sum is even, as it is for
// every degree sequence. Wrong on an even sum other than 2(n - 1).
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

namespace {

// Reads the whole of standard input and hands out its numbers line by line.
// Spaces and CRs count as separators, so a file that passed the validator is
// read whatever its line ends.
class Input {
 public:
  Input() {
    char block[1 << 16];
    std::size_t read;
    while ((read = std::fread(block, 1, sizeof block, stdin)) > 0) text_.append(block, read);
  }

  // The next number of the current line into value; false at the line's
  // end, which is then passed over.
  bool next_on_line(std::uint32_t& value) {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\r')) ++at_;
    if (at_ == text_.size()) return false;
    if (text_[at_] == '\n') {
      ++at_;
      return false;
    }
    value = 0;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
      value = value * 10 + static_cast<std::uint32_t>(text_[at_++] - '0');
    }
    return true;
  }

  // The numbers of the next line.
  std::vector<std::uint32_t> line() {
    std::vector<std::uint32_t> numbers;
    std::uint32_t value;
    while (next_on_line(value)) numbers.push_back(value);
    return numbers;
  }

 private:
  std::string text_;
  std::size_t at_ = 0;
};

bool tree_degree_sum(const std::vector<std::uint32_t>& values) {
  std::uint64_t sum = 0;
  for (const std::uint32_t d : values) sum += d;
  return sum % 2 == 0;
}

}  // namespace

int main() {
  Input input;
  std::uint32_t count = 0;
  input.next_on_line(count);
  input.line();
  std::string answers;
  for (std::uint32_t k = 0; k < count; ++k) {
    answers += tree_degree_sum(input.line()) ? "YES\n" : "NO\n";
  }
  std::fwrite(answers.data(), 1, answers.size(), stdout);
  return 0;
}
