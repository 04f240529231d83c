#include "common/graph_line.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "common/random_source.h"
#include "common/test_set.h"

namespace {

// Bit (a - 1) n + (b - 1) of pairs_written is set once the ordered pair
// (a, b) of a call with n vertices is written. A call clears just its n * n
// bits: they lie side by side, a few kilobytes that stay in the first-level
// cache however its pairs fall.
constexpr std::int32_t kPairWords = (kMaxGraphVertices * kMaxGraphVertices + 63) / 64;
std::uint64_t pairs_written[kPairWords];

void clear_pairs_written(std::uint16_t n) {
  assert(n <= kMaxGraphVertices);
  std::memset(pairs_written, 0, (static_cast<std::size_t>(n) * n + 63) / 64 * sizeof pairs_written[0]);
}

// Marks the pair's bit and tells whether it was clear.
bool take_pair(std::uint16_t n, std::uint16_t a, std::uint16_t b) {
  assert(a >= 1 && a <= n && b >= 1 && b <= n);
  const std::uint32_t index = (a - 1u) * n + (b - 1u);
  std::uint64_t& word = pairs_written[index / 64];
  const std::uint64_t bit = std::uint64_t{1} << (index % 64);
  const bool fresh = (word & bit) == 0;
  word |= bit;
  return fresh;
}

constexpr std::int32_t kAttemptRun = 256;
std::int32_t attempt_draws[2 * kAttemptRun];

// The attempts of attempt_draws, tried in order, the fresh pairs' edges put
// down from room (kEdgeRoom bytes an attempt); returns the end of them and
// adds their count to written. Each pair's text is put down whether or not
// the pair is fresh, and kept only if it is: whether a random pair was
// written before is no branch for the processor to guess.
char* put_fresh_pairs(char* room, std::uint16_t n, std::int32_t attempts, std::int32_t& written) {
  static_assert(kMaxGraphVertices < kSmallNumberLimit, "the edges' numbers are small");
  char* p = room;
  for (std::int32_t t = 0; t < attempts; ++t) {
    const auto a = static_cast<std::uint16_t>(attempt_draws[2 * t] + 1);
    const auto b = static_cast<std::uint16_t>(attempt_draws[2 * t + 1] + 1);
    const bool fresh = take_pair(n, a, b);
    char* const end = put_edge(p, a, b);
    p = fresh ? end : p;
    written += fresh;
  }
  return p;
}

}  // namespace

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
      n <= kMaxGraphVertices && static_cast<std::int64_t>(m) <= static_cast<std::int64_t>(n) * n;
  assert(within_limits);
  if (within_limits && m > 0) {
    clear_pairs_written(n);
    for (std::int32_t written = 0; written < m;) {
      // The pairs still to write take at least as many attempts, so the
      // draws of that many attempts (up to a run) are made at once, a before
      // b, and the attempts then tried in order.
      const std::int32_t attempts = std::min(m - written, kAttemptRun);
      random_below_series(n, 0, 2 * attempts, attempt_draws);
      if (char* const room = reserve_room(test_input_file, kEdgeRoom * static_cast<std::size_t>(attempts))) {
        commit_room(test_input_file, put_fresh_pairs(room, n, attempts, written));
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
