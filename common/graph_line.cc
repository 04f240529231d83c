#include "graph_line.h"

#include <algorithm>
#include <cstring>

#include "random_source.h"
#include "test_set.h"

namespace {

std::uint16_t table_side = 400;

// Bit (a - 1) n + (b - 1) of pair_taken is set once the ordered pair (a, b)
// of a call with n vertices is written. A call clears just its n * n bits:
// they lie side by side, a few kilobytes that stay in the first-level cache
// however its pairs fall.
constexpr std::int32_t kPairWords = (kMaxGraphTableSide * kMaxGraphTableSide + 63) / 64;
std::uint64_t pair_taken[kPairWords];

void make_all_pairs_available(std::uint16_t n) {
  std::memset(pair_taken, 0, (static_cast<std::size_t>(n) * n + 63) / 64 * sizeof pair_taken[0]);
}

// Marks the pair's bit and tells whether it was clear.
bool take_pair(std::uint16_t n, std::uint16_t a, std::uint16_t b) {
  const std::uint32_t index = (a - 1u) * n + (b - 1u);
  std::uint64_t& word = pair_taken[index / 64];
  const std::uint64_t bit = std::uint64_t{1} << (index % 64);
  const bool fresh = (word & bit) == 0;
  word |= bit;
  return fresh;
}

constexpr std::int32_t kAttemptRun = 256;
std::int32_t attempt_draws[2 * kAttemptRun];

// Whether count edges of vertex numbers below kSmallNumberLimit fit the
// test input file's buffer as write_edge writes them, with nothing pending.
bool room_for_edges(std::int32_t count) {
  const TextFile& file = test_input_file;
  return file.write_limit - file.write_pos >= kEdgeRoom * count && !file.flush_hook &&
         io_result == 0;
}

// The attempts of attempt_draws, tried in order, the fresh pairs written as
// write_edge would; returns how many were written. Each pair's text is put
// down whether or not the pair is fresh, and kept only if it is: whether a
// random pair was written before is no branch for the processor to guess.
// Needs room_for_edges(attempts) and n at most kMaxGraphTableSide.
std::int32_t write_fresh_pairs(std::uint16_t n, std::int32_t attempts) {
  char* p = test_input_file.write_pos;
  std::int32_t fresh_count = 0;
  for (std::int32_t t = 0; t < attempts; ++t) {
    const auto a = static_cast<std::uint16_t>(attempt_draws[2 * t] + 1);
    const auto b = static_cast<std::uint16_t>(attempt_draws[2 * t + 1] + 1);
    const bool fresh = take_pair(n, a, b);
    p[0] = ' ';
    char* q = put_small_number(p + 1, a);
    q[0] = ' ';
    q = put_small_number(q + 1, b);
    p = fresh ? q : p;
    fresh_count += fresh;
  }
  test_input_file.write_pos = p;
  return fresh_count;
}

}  // namespace

void set_graph_table_side(std::uint16_t side) {
  table_side = side < kMaxGraphTableSide ? side : kMaxGraphTableSide;
}

void draw_vertex_order(std::uint16_t* order, std::uint16_t n) {
  if (n == 0) return;
  order[1] = 1;
  // A wider counter: n may be 65535.
  for (std::uint32_t k = 2; k <= n; ++k) {
    const auto j = static_cast<std::uint16_t>(random_below(static_cast<std::int32_t>(k)) + 1);
    order[k] = order[j];
    order[j] = static_cast<std::uint16_t>(k);
  }
}

// Any edge, one operation at a time; the finish_write ends the statement
// (and writes a terminal out) as every edge does.
void write_edge_the_long_way(std::uint16_t first, std::uint16_t second) {
  TextFile& file = test_input_file;
  write_char(file, ' ');
  write_int(file, first);
  write_char(file, ' ');
  write_int(file, second);
  finish_write(file);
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
      // The pairs still to write take at least as many attempts, so the
      // draws of that many attempts (up to a run) are made at once, a before
      // b, and the attempts then tried in order.
      const std::int32_t attempts = std::min(m - written, kAttemptRun);
      random_below_series(n, 0, 2 * attempts, attempt_draws);
      if (room_for_edges(attempts)) {
        written += write_fresh_pairs(n, attempts);
        continue;
      }
      for (std::int32_t t = 0; t < attempts; ++t) {
        const auto a = static_cast<std::uint16_t>(attempt_draws[2 * t] + 1);
        const auto b = static_cast<std::uint16_t>(attempt_draws[2 * t + 1] + 1);
        if (!take_pair(n, a, b)) continue;
        write_edge(a, b);
        ++written;
      }
    }
  }
  end_line(test_input_file);
  finish_write(test_input_file);
}
