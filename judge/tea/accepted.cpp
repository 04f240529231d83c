// tea, the accepted solution: a line of n numbers is YES when they sum to
// 2(n - 1), the degree sum of a tree on n vertices. Reads standard input,
// writes YES or NO per instance.
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

namespace {

// Reads the whole of a file and hands out its numbers line by line.
// Spaces and CRs count as separators, so a file that passed the validator is
// read whatever its line ends.
class Input {
 public:
  explicit Input(std::FILE* file) {
    char block[1 << 16];
    std::size_t read;
    while ((read = std::fread(block, 1, sizeof block, file)) > 0) text_.append(block, read);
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
  return sum == 2 * (values.size() - 1);
}

// The answer lines of every instance of the input.
std::string answers(Input& input) {
  std::uint32_t count = 0;
  input.next_on_line(count);
  input.line();
  std::string lines;
  for (std::uint32_t k = 0; k < count; ++k) {
    lines += tree_degree_sum(input.line()) ? "YES\n" : "NO\n";
  }
  return lines;
}

}  // namespace

int main() {
  Input input(stdin);
  const std::string text = answers(input);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
