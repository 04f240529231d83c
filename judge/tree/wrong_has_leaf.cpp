// tree, a wrong solution: n - 1 edges are taken for a tree when no edge is a
// self-loop and some vertex is the end of exactly one edge, as every tree
// on two or more vertices has a leaf. Wrong on a graph with a leaf and a
// cycle.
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

bool is_tree(std::uint32_t n, const std::vector<std::uint32_t>& ends) {
  if (ends.size() != 2 * (n - 1)) return false;
  if (n == 1) return true;
  std::vector<std::uint32_t> degree(n + 1, 0);
  for (std::size_t k = 0; k < ends.size(); k += 2) {
    if (ends[k] == ends[k + 1]) return false;
    ++degree[ends[k]];
    ++degree[ends[k + 1]];
  }
  for (std::uint32_t v = 1; v <= n; ++v) {
    if (degree[v] == 1) return true;
  }
  return false;
}

}  // namespace

int main() {
  Input input;
  std::uint32_t count = 0;
  input.next_on_line(count);
  input.line();
  std::string answers;
  for (std::uint32_t k = 0; k < count; ++k) {
    std::vector<std::uint32_t> numbers = input.line();
    const std::uint32_t n = numbers.front();
    numbers.erase(numbers.begin());
    answers += is_tree(n, numbers) ? "YES\n" : "NO\n";
  }
  std::fwrite(answers.data(), 1, answers.size(), stdout);
  return 0;
}
