// tree, the accepted solution: n - 1 edges on n vertices form a tree when
// they join all n vertices, which is when no edge closes a cycle (a self-loop
// or a repeated edge closes one). Reads standard input, writes YES or NO per
// instance.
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

int root_of(std::vector<int>& parent, int v) {
  while (parent[v] != v) v = parent[v] = parent[parent[v]];
  return v;
}

bool is_tree(std::uint32_t n, const std::vector<std::uint32_t>& ends) {
  if (ends.size() != 2 * (n - 1)) return false;
  std::vector<int> parent(n + 1);
  std::iota(parent.begin(), parent.end(), 0);
  for (std::size_t k = 0; k < ends.size(); k += 2) {
    const int a = root_of(parent, static_cast<int>(ends[k]));
    const int b = root_of(parent, static_cast<int>(ends[k + 1]));
    if (a == b) return false;
    parent[a] = b;
  }
  return true;
}

// The answer lines of every instance of the input.
std::string answers(Input& input) {
  std::uint32_t count = 0;
  input.next_on_line(count);
  input.line();
  std::string lines;
  for (std::uint32_t k = 0; k < count; ++k) {
    std::vector<std::uint32_t> numbers = input.line();
    const std::uint32_t n = numbers.front();
    numbers.erase(numbers.begin());
    lines += is_tree(n, numbers) ? "YES\n" : "NO\n";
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
