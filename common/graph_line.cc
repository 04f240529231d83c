#include "graph_line.h"

#include <cstring>

#include "random_source.h"
#include "test_set.h"

namespace {

std::uint16_t table_side = 400;

// pair_available[a][b] is 1 while the ordered pair (a, b) is still free in the
// current call. Only the n x n corner a call uses is reset, which is all the
// call can see.
std::uint8_t pair_available[kMaxGraphTableSide + 1][kMaxGraphTableSide + 1];

void make_all_pairs_available(std::uint16_t n) {
  for (std::uint16_t a = 1; a <= n; ++a) {
    std::memset(&pair_available[a][1], 1, n);
  }
}

}  // namespace

void set_graph_table_side(std::uint16_t side) {
  table_side = side < kMaxGraphTableSide ? side : kMaxGraphTableSide;
}

void write_edge(std::uint16_t first, std::uint16_t second) {
  write_char(test_input_file, ' ');
  write_int(test_input_file, first);
  write_char(test_input_file, ' ');
  write_int(test_input_file, second);
  finish_write(test_input_file);
}

void write_random_graph(std::uint16_t n, std::int32_t m) {
  write_int(test_input_file, n);
  finish_write(test_input_file);
  // No plan asks for more vertices than the table has, or for more pairs
  // than exist; such a call would index past the table or never end.
  const bool within_limits =
      n >= 1 && n <= table_side &&
      static_cast<std::int64_t>(m) <= static_cast<std::int64_t>(n) * n;
  if (within_limits && m > 0) {
    make_all_pairs_available(n);
    for (std::int32_t written = 0; written < m;) {
      const auto a = static_cast<std::uint16_t>(random_below(n) + 1);
      const auto b = static_cast<std::uint16_t>(random_below(n) + 1);
      if (pair_available[a][b] == 0) continue;
      pair_available[a][b] = 0;
      write_edge(a, b);
      ++written;
    }
  }
  end_line(test_input_file);
  finish_write(test_input_file);
}
