#include "wheel/solver.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "wheel/plan.h"

namespace wheel {
namespace {

constexpr std::int32_t kMaxEndpoints = 4 * (kMaxVertices - 1);

// How often each vertex occurs among the endpoints read, a self-loop twice.
std::uint16_t degree_count[kMaxVertices + 1];
// The endpoints in file order, entries 2k - 1 and 2k forming edge k; the rim
// stage overwrites them from the front with the rim edges.
std::uint16_t endpoints[kMaxEndpoints + 1];

// The numbers of a line as read.
std::uint32_t numbers[kMaxEndpoints + 1];

// Reads up to need endpoints (at most kMaxEndpoints: n is at most 400 here)
// and counts them; blanks after the last one are passed over. Values outside
// 1 ... 400 have no counter and are left out, which is enough for the degree
// stages to refuse them. Returns how many were read.
std::int32_t read_endpoints(TextFile& input, std::int32_t need) {
  assert(need <= kMaxEndpoints);
  std::memset(degree_count, 0, sizeof degree_count);
  const std::int32_t read_count = read_ints_before_eoln(input, &numbers[1], std::max(need, 0));
  io_check();
  seek_eoln(input);
  for (std::int32_t k = 1; k <= read_count; ++k) {
    // Only the low 16 bits of a number count.
    const auto v = static_cast<std::uint16_t>(numbers[k]);
    endpoints[k] = v;
    if (v >= 1 && v <= kMaxVertices) ++degree_count[v];
  }
  return read_count;
}

// The smallest vertex that occurs n - 1 times while every other occurs 3
// times, or n + 1 when there is none.
std::uint16_t find_hub(std::uint16_t n) {
  std::uint16_t hub = 1;
  while (hub <= n && degree_count[hub] != n - 1) ++hub;
  for (std::uint16_t v = 1; v <= n; ++v) {
    if (v != hub && degree_count[v] != 3) return n + 1;
  }
  return hub;
}

// Moves the edges that do not touch the hub to the front, renumbering the
// rim vertices to 1 ... n - 1. Returns how many there are.
std::int32_t gather_rim_edges(std::uint16_t n, std::uint16_t hub) {
  std::int32_t stored = 0;
  for (std::int32_t k = 1; k <= 2 * (n - 1); ++k) {
    std::uint16_t a = endpoints[2 * k - 1];
    std::uint16_t b = endpoints[2 * k];
    if (a == hub || b == hub) continue;
    if (a > hub) --a;
    if (b > hub) --b;
    ++stored;
    endpoints[2 * stored - 1] = a;
    endpoints[2 * stored] = b;
  }
  return stored;
}

// Follows the rim edges 1 ... rim from the last one, taking at each vertex
// the first remaining edge that holds it. True when the walk comes back to
// its start just as the last edge is used.
bool walk_closes_rim(std::int32_t rim) {
  const std::uint16_t x = endpoints[2 * rim];
  std::uint16_t y = endpoints[2 * rim - 1];
  --rim;
  do {
    std::int32_t j = 1;
    while (j <= rim && endpoints[2 * j - 1] != y && endpoints[2 * j] != y) ++j;
    // A rim vertex left without an edge (its only one was a self-loop, or
    // there is no edge left at all): the rim is no cycle.
    if (j > rim) return false;
    y = endpoints[2 * j] == y ? endpoints[2 * j - 1] : endpoints[2 * j];
    endpoints[2 * j - 1] = endpoints[2 * rim - 1];
    endpoints[2 * j] = endpoints[2 * rim];
    --rim;
  } while (y != x && rim != 0);
  return y == x && rim == 0;
}

}  // namespace

void solve_wheel(std::string_view test_suffix) {
  answer_test_file("wheel", test_suffix, decide_wheel);
}

void solve_test(std::string_view test_suffix) { solve_wheel(test_suffix); }

Answer decide_wheel(TextFile& input) {
  const auto n = static_cast<std::uint16_t>(read_int(input));
  io_check();
  // A line with more vertices than the tables hold is no instance of this
  // problem; it is passed over unread.
  if (n > kMaxVertices) return Answer::kNo;
  // Signed: for n = 0 nothing can match the need of -4.
  const std::int32_t need = 4 * (static_cast<std::int32_t>(n) - 1);
  const std::int32_t read_count = read_endpoints(input, need);
  // Too few numbers, or more than a wheel has (reading stopped before the
  // line end).
  if (!at_eoln(input) || read_count != need) return Answer::kNo;
  const std::uint16_t hub = find_hub(n);
  if (hub > n) return Answer::kNo;
  const std::int32_t rim = n - 1;
  // More rim edges than n - 1 means a self-loop on the hub, so fewer than
  // n - 1 spokes; n = 1 has no rim edge to start a walk from.
  if (gather_rim_edges(n, hub) != rim || rim == 0) return Answer::kNo;
  return walk_closes_rim(rim) ? Answer::kYes : Answer::kNo;
}

}  // namespace wheel
