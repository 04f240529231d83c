#include "solver.h"

#include <cstdint>

namespace {

constexpr std::uint16_t kMaxVertices = 1000;
constexpr std::int32_t kMaxEndpoints = 2 * (kMaxVertices - 1);

// endpoints[2e - 1] and endpoints[2e] are the ends of edge e, as read.
std::uint16_t endpoints[kMaxEndpoints + 1];
// The label of each vertex, the smallest vertex number of its component. One
// slot past the largest n holds the 0 that stops the final scan.
std::uint16_t component_label[kMaxVertices + 2];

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
  for (std::int32_t k = 1; k <= count; ++k) {
    if (endpoints[k] < 1 || endpoints[k] > n) return false;
  }
  return true;
}

// The vertices that carry each label, as a list through next_member that
// starts at the label's own vertex (a label is the smallest vertex of its
// component); last_member[label] ends it, next_member 0 after it.
std::uint16_t next_member[kMaxVertices + 1];
std::uint16_t last_member[kMaxVertices + 1];

// Merges the components of every edge: the larger label gives way to the
// smaller, so vertex 1 keeps label 1. Every vertex labelled hi takes label lo,
// exactly as a sweep over all labels would give; the lists find them without
// looking at the others.
void merge_components(std::uint16_t n) {
  for (std::uint16_t k = 1; k <= n; ++k) {
    component_label[k] = k;
    next_member[k] = 0;
    last_member[k] = k;
  }
  component_label[n + 1] = 0;
  for (std::int32_t e = 1; e <= n - 1; ++e) {
    const std::uint16_t a = component_label[endpoints[2 * e - 1]];
    const std::uint16_t b = component_label[endpoints[2 * e]];
    const std::uint16_t lo = b > a ? a : b;
    const std::uint16_t hi = b > a ? b : a;
    if (hi <= lo) continue;  // self-pair, or already one component
    for (std::uint16_t v = hi; v != 0; v = next_member[v]) component_label[v] = lo;
    next_member[last_member[lo]] = hi;
    last_member[lo] = last_member[hi];
  }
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
  merge_components(n);
  // The 0 in slot n + 1 ends the scan.
  std::uint16_t j = 1;
  while (component_label[j] == 1) ++j;
  return j > n ? Answer::kYes : Answer::kNo;
}
