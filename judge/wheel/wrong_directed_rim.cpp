// wheel, a wrong solution: follows each rim edge from its first endpoint to
// its second, as if the rim were written in one direction around. Wrong on a
// wheel whose rim edges are written in both orientations.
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

bool is_wheel(std::uint32_t n, const std::vector<std::uint32_t>& ends) {
  if (n < 3 || ends.size() != 4 * (n - 1)) return false;
  std::vector<std::uint32_t> degree(n + 1, 0);
  for (std::size_t k = 0; k < ends.size(); k += 2) {
    if (ends[k] == ends[k + 1]) return false;
    ++degree[ends[k]];
    ++degree[ends[k + 1]];
  }
  // With n = 4 every vertex may have n - 1 = 3 edges; any of them serves.
  std::uint32_t hub = 1;
  while (hub <= n && degree[hub] != n - 1) ++hub;
  if (hub > n) return false;
  std::vector<std::uint32_t> spokes(n + 1, 0);
  std::vector<std::uint32_t> next(n + 1, 0);
  for (std::size_t k = 0; k < ends.size(); k += 2) {
    const std::uint32_t a = ends[k], b = ends[k + 1];
    if (a == hub || b == hub) {
      ++spokes[a == hub ? b : a];
      continue;
    }
    if (next[a] != 0) return false;
    next[a] = b;
  }
  const std::uint32_t start = hub == 1 ? 2 : 1;
  std::uint32_t at = start, steps = 0;
  do {
    at = next[at];
    ++steps;
  } while (at != 0 && at != start && steps < n);
  if (at != start || steps != n - 1) return false;
  for (std::uint32_t v = 1; v <= n; ++v) {
    if (v != hub && (spokes[v] != 1 || degree[v] != 3)) return false;
  }
  return true;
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
    answers += is_wheel(n, numbers) ? "YES\n" : "NO\n";
  }
  std::fwrite(answers.data(), 1, answers.size(), stdout);
  return 0;
}
