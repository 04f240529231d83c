#include "tree/solver.h"

#include <algorithm>
#include <cstdint>
#include "tree/plan.h"

namespace tree {
namespace {

constexpr std::int32_t kMaxEndpoints = 2 * (kMaxVertices - 1);

// The numbers of a line as read, then endpoints[2e - 1] and endpoints[2e]
// the ends of edge e: only the low 16 bits of a number count.
std::uint32_t numbers[kMaxEndpoints + 1];
std::uint16_t endpoints[kMaxEndpoints + 1];

// Reads the numbers of the line, at most need of them; only the first
// kMaxEndpoints are kept, so a line with n above the table never writes past
// it. Blanks after the last one are passed over. Returns how many were read.
std::int32_t read_numbers(TextFile& input, std::int32_t need) {
  const std::int32_t kept = std::clamp(need, 0, kMaxEndpoints);
  std::int32_t read_count = read_ints_before_eoln(input, &numbers[1], kept);
  io_check();
  if (read_count == kept) {
    std::uint32_t ignored[64];
    while (read_count < need) {
      const int most = static_cast<int>(std::min<std::int32_t>(need - read_count, 64));
      const int read = read_ints_before_eoln(input, ignored, most);
      io_check();
      read_count += read;
      if (read < most) break;
    }
  }
  seek_eoln(input);
  return read_count;
}

// Takes the endpoints from the numbers read; false if one is outside 1 ... n.
bool take_endpoints(std::uint16_t n, std::int32_t count) {
  // No early exit: the whole line is checked in one straight pass.
  std::uint16_t outside = 0;
  for (std::int32_t k = 1; k <= count; ++k) {
    const auto v = static_cast<std::uint16_t>(numbers[k]);
    endpoints[k] = v;
    outside |= static_cast<std::uint16_t>(v - 1) >= n;
  }
  return outside == 0;
}

// For each vertex, the number of edge ends still at it (the high half) and
// the exclusive or of the vertices at their other ends (the low half): once
// one edge is left, that is its other end. An exclusive or of vertex numbers
// stays below 1024, the table's size, whatever the edges are.
constexpr std::int32_t kVertexSlots = 1024;
static_assert(kMaxVertices < kVertexSlots);
constexpr std::uint32_t kOneEnd = 1 << 16;
std::uint32_t ends_at[kVertexSlots];
// Vertices that had one edge left when they were put here. A vertex goes in
// when it starts with one edge or when it comes down to one, never both, so
// at most once; one slot more takes the store a pass makes when it puts
// nothing in.
std::uint16_t leaves[kMaxVertices + 1];

// Takes leaves away, one edge at a time, until none is left, and returns how
// many edges went. Every edge of a forest goes this way and no edge of a
// cycle ever does (a self-pair counts twice at its vertex, a repeated edge
// twice at both), so n - 1 edges on n vertices all go exactly when they form
// one tree. The loop has no branch on the data: a vertex whose last edge went
// with its neighbour changes nothing.
std::int32_t remove_leaves(std::uint16_t n) {
  for (std::uint16_t v = 1; v <= n; ++v) ends_at[v] = 0;
  for (std::int32_t e = 1; e <= n - 1; ++e) {
    const std::uint16_t a = endpoints[2 * e - 1];
    const std::uint16_t b = endpoints[2 * e];
    ends_at[a] = (ends_at[a] + kOneEnd) ^ b;
    ends_at[b] = (ends_at[b] + kOneEnd) ^ a;
  }
  // A queue, not a stack: the next vertex taken is seldom the one just put
  // in, so a pass need not wait for the one before.
  std::int32_t tail = 0;
  for (std::uint16_t v = 1; v <= n; ++v) {
    leaves[tail] = v;
    tail += ends_at[v] >> 16 == 1;
  }
  std::int32_t removed = 0;
  for (std::int32_t head = 0; head < tail; ++head) {
    const std::uint16_t v = leaves[head];
    const std::uint32_t live = ends_at[v] >> 16 == 1;
    const auto u = static_cast<std::uint16_t>(ends_at[v]);
    ends_at[v] -= live * kOneEnd;
    ends_at[u] = (ends_at[u] - live * kOneEnd) ^ (v & (0 - live));
    removed += live;
    leaves[tail] = u;
    tail += live & (ends_at[u] >> 16 == 1);
  }
  return removed;
}

}  // namespace

void solve_test(std::string_view test_suffix) {
  answer_test_file("tree", test_suffix, decide_tree);
}

Answer decide_tree(TextFile& input) {
  const auto n = static_cast<std::uint16_t>(read_int(input));
  io_check();
  // Signed, so that n = 0 needs -2 numbers and no line can meet it.
  const std::int32_t need = 2 * (static_cast<std::int32_t>(n) - 1);
  const std::int32_t read_count = read_numbers(input, need);
  if (!at_eoln(input) || read_count != need) return Answer::kNo;
  if (n > kMaxVertices || !take_endpoints(n, read_count)) return Answer::kNo;
  return remove_leaves(n) == n - 1 ? Answer::kYes : Answer::kNo;
}

}  // namespace tree
