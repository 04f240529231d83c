#include "solver.h"

#include <cstdint>

namespace {

constexpr std::uint16_t kMaxVertices = 1000;
constexpr std::int32_t kMaxEndpoints = 2 * (kMaxVertices - 1);

// endpoints[2e - 1] and endpoints[2e] are the ends of edge e, as read.
std::uint16_t endpoints[kMaxEndpoints + 1];

// Reads the numbers of the line, at most need of them; only the first
// kMaxEndpoints are kept, so a line with n above the table never writes past
// it. Returns how many were read.
std::int32_t read_endpoints(TextFile& input, std::int32_t need) {
  std::int32_t read_count = 0;
  const auto keep = [&read_count](std::uint32_t number) {
    ++read_count;
    if (read_count <= kMaxEndpoints) endpoints[read_count] = static_cast<std::uint16_t>(number);
  };
  std::uint32_t first, second;
  // Two at a time while two more are needed, as two passes of the loop.
  while (need - read_count >= 2) {
    const int numbers = read_two_before_eoln(input, first, second);
    io_check();
    if (numbers >= 1) keep(first);
    if (numbers == 2) keep(second);
    if (numbers < 2) return read_count;
  }
  if (read_count < need) {
    if (!read_int_before_eoln(input, first)) return read_count;
    io_check();
    keep(first);
  }
  // The end-of-line test comes first on every pass, so it is made once more
  // after the last number: blanks after it are consumed.
  seek_eoln(input);
  return read_count;
}

bool endpoints_within(std::uint16_t n, std::int32_t count) {
  // No early exit: the whole line is checked in one straight pass.
  bool within = true;
  for (std::int32_t k = 1; k <= count; ++k) {
    within &= static_cast<std::uint16_t>(endpoints[k] - 1) < n;
  }
  return within;
}

// For each vertex, the number of edge ends still at it and the exclusive or
// of the vertices at their other ends: once one edge is left, that is its
// other end. An exclusive or of vertex numbers stays below 1024, the tables'
// size, whatever the edges are.
constexpr std::int32_t kVertexSlots = 1024;
static_assert(kMaxVertices < kVertexSlots);
std::uint16_t degree[kVertexSlots];
std::uint16_t neighbours_xor[kVertexSlots];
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
  for (std::uint16_t v = 1; v <= n; ++v) degree[v] = neighbours_xor[v] = 0;
  for (std::int32_t e = 1; e <= n - 1; ++e) {
    const std::uint16_t a = endpoints[2 * e - 1];
    const std::uint16_t b = endpoints[2 * e];
    ++degree[a];
    ++degree[b];
    neighbours_xor[a] ^= b;
    neighbours_xor[b] ^= a;
  }
  // A queue, not a stack: the next vertex taken is seldom the one just put
  // in, so a pass need not wait for the one before.
  std::int32_t tail = 0;
  for (std::uint16_t v = 1; v <= n; ++v) {
    leaves[tail] = v;
    tail += degree[v] == 1;
  }
  std::int32_t removed = 0;
  for (std::int32_t head = 0; head < tail; ++head) {
    const std::uint16_t v = leaves[head];
    const std::uint16_t live = degree[v] == 1;
    const std::uint16_t u = neighbours_xor[v];
    degree[v] = static_cast<std::uint16_t>(degree[v] - live);
    degree[u] = static_cast<std::uint16_t>(degree[u] - live);
    neighbours_xor[u] ^= static_cast<std::uint16_t>(v & -live);
    removed += live;
    leaves[tail] = u;
    tail += live & (degree[u] == 1);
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
  const std::int32_t read_count = read_endpoints(input, need);
  if (!at_eoln(input) || read_count != need) return Answer::kNo;
  if (n > kMaxVertices || !endpoints_within(n, read_count)) return Answer::kNo;
  return remove_leaves(n) == n - 1 ? Answer::kYes : Answer::kNo;
}
