#include "kestrin/plan.h"

#include <utility>

#include "common/graph_line.h"
#include "common/test_set.h"
namespace kestrin {
namespace {

struct VertexPair {
  std::uint16_t first;
  std::uint16_t second;
};

// Entries 1 ... n hold a permutation of the vertices: 1 ... s are the first
// side, s + 1 ... n the second.
std::uint16_t vertex_order[kMaxVertices + 1];
// The pairs in the order they are made, then shuffled in place; 1-based.
VertexPair pair_list[kMaxPairs + 1];

// Puts the second side, entries s + 1 ... n, in a fresh random order.
void shuffle_second_side(std::uint16_t n, std::uint16_t s) {
  // k = s + 2 ... n draws below k - s.
  for_each_random_below(2, 1, n - s - 1, [s](std::int32_t i, std::int32_t drawn) {
    const auto k = static_cast<std::uint32_t>(s + 2 + i);
    const auto r = static_cast<std::uint32_t>(s + 1 + drawn);
    if (r < k) std::swap(vertex_order[r], vertex_order[k]);
  });
}

// Joins each first-side vertex to a drawn number of second-side vertices, in
// a drawn orientation; returns the number of pairs made.
std::int32_t make_pairs(std::uint16_t n, std::uint16_t s) {
  std::int32_t m = 0;
  for (std::uint32_t i = 1; i <= s; ++i) {
    const auto t = static_cast<std::uint32_t>(s + random_below(n - s + 1));
    // One orientation draw for each k = s + 1 ... t.
    for_each_random_below(2, 0, static_cast<std::int32_t>(t - s),
                          [i, s, &m](std::int32_t j, std::int32_t flip) {
                            const std::uint32_t k = s + 1u + static_cast<std::uint32_t>(j);
                            ++m;
                            if (flip == 0) {
                              pair_list[m] = {vertex_order[i], vertex_order[k]};
                            } else {
                              pair_list[m] = {vertex_order[k], vertex_order[i]};
                            }
                          });
    // The next vertex takes its partners from the front of a reshuffled
    // side, so this runs after every vertex, whatever its count was.
    shuffle_second_side(n, s);
  }
  return m;
}

void shuffle_pairs(std::int32_t m) {
  // i = 2 ... m draws below i.
  for_each_random_below(2, 1, m - 1, [](std::int32_t k, std::int32_t drawn) {
    const std::int32_t i = k + 2;
    const std::int32_t r = drawn + 1;
    if (r < i) std::swap(pair_list[i], pair_list[r]);
  });
}

void write_random_instance(std::uint16_t n) {
  const Extended x = random_real();
  // Both products are rounded to extended precision, in this order.
  const Extended q = (x * n) * kEdgeFactor;
  const std::int32_t e = round_half_even(q);
  write_random_graph(n, n * e);
}

}  // namespace

void plan_instance(std::uint16_t test) {
  const std::int32_t base = 5 * test;
  const std::int32_t c = random_below(75);
  const auto n = static_cast<std::uint16_t>(base + random_below(401 - base));
  if (test < c) {
    write_two_colourable_graph(n);
  } else {
    write_random_instance(n);
  }
}

void write_two_colourable_graph(std::uint16_t n) {
  write_int(test_input_file, n);
  finish_write(test_input_file);
  // The tables hold no more than kMaxVertices vertices, and two sides need
  // two vertices at least; the plan never asks for anything else.
  if (n >= 2 && n <= kMaxVertices) {
    draw_vertex_order(vertex_order, n);
    const auto s = static_cast<std::uint16_t>(random_below(n - 1) + 1);
    const std::int32_t m = make_pairs(n, s);
    shuffle_pairs(m);
    for (std::int32_t i = 1; i <= m; ++i) {
      write_edge(pair_list[i].first, pair_list[i].second);
    }
  }
  end_line(test_input_file);
  finish_write(test_input_file);
}

}  // namespace kestrin
