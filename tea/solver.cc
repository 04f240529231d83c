#include "tea/solver.h"

#include <cstdint>
namespace tea {
void solve_test(std::string_view test_suffix) {
  answer_test_file("tea", test_suffix, decide_sequence);
}

Answer decide_sequence(TextFile& input) {
  // 2 plus the sum of (d - 2): zero after the line exactly when the numbers
  // sum to 2(n - 1). It wraps at 32 bits like the counter it stands for.
  std::uint32_t balance = 2;
  std::uint32_t number;
  while (read_int_before_eoln(input, number)) {
    io_check();
    const auto d = static_cast<std::uint16_t>(number);
    balance = balance - 2 + d;
  }
  return balance == 0 ? Answer::kYes : Answer::kNo;
}

}  // namespace tea
